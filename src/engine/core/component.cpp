/*
 * Carries a component's calls to its object and world through owner_, and to the world's routines
 * and delayed calls under id_. owner_ starts out null, so a derived constructor can use none of
 * the calls that go through it.
 */
#include "engine/core/component.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace engine {

Transform& Component::GetTransform() const {
    return owner_->transform;
}

World& Component::GetWorld() const {
    return owner_->GetWorld();
}

Services& Component::WorldServices() const {
    return owner_->GetWorld().GetServices();
}

std::string_view Component::TypeName() const {
    return type_ ? std::string_view(type_->name) : std::string_view("(unregistered component)");
}

void Component::SetEnabled(bool enabled) {
    owner_->GetWorld().SetComponentEnabled(*this, enabled);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    RoutineHandle handle;
    owner_->GetWorld().StartRoutine(*this, std::move(routine), handle);
    return handle;
}

void Component::StopRoutine(RoutineHandle handle) {
    // A handle still at zero names no routine and is ignored.
    if (handle) owner_->GetWorld().Routines().Stop(handle.id);
}

void Component::StopAllRoutines() {
    owner_->GetWorld().Routines().StopAllOwnedBy(id_);
}

void Component::Invoke(std::string_view method, double seconds) {
    const MethodInfo* info = type_ ? type_->FindMethod(method) : nullptr;
    // Without a type_ there is nowhere to look, so an unregistered component ends here too.
    // Methods with an argument are refused because the delayed call is later made with an empty
    // MethodArg.
    if (!info || info->arg != ArgKind::None) {
        Log::Error(fmt::format("{} on \"{}\" has no method {}() to call later", TypeName(),
                               owner_->Name(), method));
        return;
    }
    // The queue gets the id, not a pointer, so that the call can be dropped if the component is no
    // longer found when it falls due.
    owner_->GetWorld().Invokes().Schedule(id_, *info, seconds);
}

void Component::CancelInvoke() {
    owner_->GetWorld().Invokes().Cancel(id_);
}

void Component::CancelInvoke(std::string_view method) {
    owner_->GetWorld().Invokes().Cancel(id_, method);
}

bool Component::IsInvoking(std::string_view method) const {
    return owner_->GetWorld().Invokes().IsPending(id_, method);
}

}  // namespace engine
