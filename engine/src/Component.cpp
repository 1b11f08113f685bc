// Component: routines, delayed calls and the enabled flag, all kept by the world.
#include "engine/Component.h"

#include "engine/Entity.h"
#include "engine/World.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace engine {

// Gives components their routines, delayed calls and enabled state by forwarding to the world of
// the entity they sit on, passing themselves as the owner. The forwarding calls go through
// entity_, so they need an attached component; SetEnabled also works on a detached one. Copying
// carries over just the Object base and the enabled flag.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Transform& Component::transform() const {
    return entity_->transform;
}
World& Component::world() const {
    return entity_->world();
}

// Once attached, the world carries out the change; before that the value is merely stored.
void Component::SetEnabled(bool value) {
    if (entity_)
        entity_->world().SetComponentEnabled(this, value);
    else
        enabled_ = value;
}

// Reads enabledHooked_ rather than enabled_, so SetEnabled on a detached component does not change
// the answer.
bool Component::isActiveAndEnabled() const {
    return enabledHooked_;
}

// Uses the runtime type, so a derived class reports its own name: engine::Text gives "Text". If
// demangling fails, the mangled name is used instead.
std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void Component::OnRenderImage(RenderTexture&, RenderTexture&) {}

CoroutineHandle Component::StartCoroutine(Coroutine routine, std::string name) {
    return world().StartRoutine(this, std::move(routine), std::move(name));
}
void Component::StopCoroutine(CoroutineHandle handle) {
    world().StopRoutine(this, handle);
}
// The world takes the name as a pointer so that null can mean every routine of this component.
void Component::StopCoroutine(const std::string& name) {
    world().StopRoutines(this, &name);
}
void Component::StopAllCoroutines() {
    world().StopRoutines(this, nullptr);
}

// The -1 stands where InvokeRepeating passes its rate and marks a call that does not repeat.
void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    world().AddDelayedCall(this, name, delay, -1, std::move(fn));
}
void Component::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn) {
    world().AddDelayedCall(this, name, delay, rate, std::move(fn));
}
void Component::CancelInvoke(const std::string& name) {
    world().CancelDelayedCalls(this, &name);
}
void Component::CancelInvoke() {
    world().CancelDelayedCalls(this, nullptr);
}
bool Component::IsInvoking(const std::string& name) const {
    return world().HasDelayedCall(this, &name);
}
bool Component::IsInvoking() const {
    return world().HasDelayedCall(this, nullptr);
}

} // namespace engine
