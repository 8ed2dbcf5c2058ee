/*
 * Gives a template's name, or a lasting empty string without data.
 */
#include "engine/core/object_template.h"

#include "engine/scene/scene_data.h"

namespace engine {

const std::string& ObjectTemplate::Name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

}  // namespace engine
