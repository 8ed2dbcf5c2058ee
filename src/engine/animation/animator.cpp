/*
 * Keeps an animator's floats and triggers in two separate flat lists, searched by id. Setters
 * update the entry or append a missing one; reads and resets never add one. The same id may
 * therefore name both a float and a trigger.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/core/registry.h"

namespace engine {
namespace {

// Serves const and mutable lists alike, the pointer's constness following the list's. The pointer
// goes into the vector, so a later push_back may invalidate it.
template <class List>
auto* FindParameter(List& list, int id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const auto& p) { return p.id == id; });
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

void Animator::SetFloat(int id, float value) {
    if (FloatParameter* p = FindParameter(floats_, id)) {
        p->value = value;
        return;
    }
    floats_.push_back({id, value});
}

float Animator::GetFloat(int id) const {
    const FloatParameter* p = FindParameter(floats_, id);
    return p ? p->value : 0.0f;
}

void Animator::SetTrigger(int id) {
    if (TriggerParameter* p = FindParameter(triggers_, id)) {
        p->set = true;
        return;
    }
    triggers_.push_back({id, true});
}

void Animator::ResetTrigger(int id) {
    if (TriggerParameter* p = FindParameter(triggers_, id)) p->set = false;
}

bool Animator::IsTriggerSet(int id) const {
    const TriggerParameter* p = FindParameter(triggers_, id);
    return p && p->set;
}

// Two SetTrigger calls before a consume still give a single true; the next call returns false.
bool Animator::ConsumeTrigger(int id) {
    TriggerParameter* p = FindParameter(triggers_, id);
    if (!p || !p->set) return false;
    p->set = false;
    return true;
}

HS_REGISTER_TYPE(Animator) {
    type.Method("SetTriggerByName", &Animator::SetTriggerByName)
        .Method("ResetTriggerByName", &Animator::ResetTriggerByName);
}

}  // namespace engine
