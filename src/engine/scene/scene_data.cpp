/*
 * Finds and replaces a component's field values by name; Set swaps value and scope together, so
 * references are read where the new value was written.
 */
#include "engine/scene/scene_data.h"

namespace engine {

FieldValue* ComponentData::Find(std::string_view name) {
    for (FieldValue& f : fields) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

void ComponentData::Set(std::string name, nlohmann::json value, int scope) {
    if (FieldValue* f = Find(name)) {
        f->value = std::move(value);
        f->scope = scope;
        return;
    }
    fields.push_back({std::move(name), std::move(value), scope});
}

}  // namespace engine
