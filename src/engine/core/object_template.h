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
    ObjectTemplate(std::shared_ptr<const TemplateData> data, std::string name)
        : data_(std::move(data)), name_(std::move(name)) {}

    const std::shared_ptr<const TemplateData>& Data() const { return data_; }
    // The template's name ("Car Bull", "ui/button"); empty for an empty template.
    const std::string& Name() const { return name_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    std::shared_ptr<const TemplateData> data_;
    std::string name_;
};

}  // namespace engine
