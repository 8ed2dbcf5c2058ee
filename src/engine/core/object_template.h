#pragma once
// A stored scene-object template (a prefab): objects described by data, instantiated as many
// times as the game wants at a position and rotation (see engine/scene/instantiate.h).

#include <memory>
#include <string>

namespace engine {

struct TemplateData;  // the parsed file; defined by the scene module

class ObjectTemplate {
public:
    ObjectTemplate() = default;
    explicit ObjectTemplate(std::shared_ptr<const TemplateData> data) : data_(std::move(data)) {}

    const std::shared_ptr<const TemplateData>& Data() const { return data_; }
    const std::string& Name() const;
    explicit operator bool() const { return data_ != nullptr; }

private:
    std::shared_ptr<const TemplateData> data_;
};

}  // namespace engine
