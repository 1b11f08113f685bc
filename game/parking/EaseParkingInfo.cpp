// EaseParkingInfo: the ease layout's lift platform.
#include "parking/EaseParkingInfo.h"

#include "engine/Inspector.h"

// Shows the lift platform's name in the inspector, an empty string when there is none, and passes
// both entity references through the clone lookup when the component is cloned.
void EaseParkingInfo::Inspect(engine::Inspector& in) const {
    in.Field("Elevator", Elevator ? Elevator->name : std::string());
}

void EaseParkingInfo::OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) {
    auto remap = [&lookup](engine::Ref<engine::Entity>& ref) {
        if (engine::Entity* target = ref.Get()) ref = dynamic_cast<engine::Entity*>(lookup(target));
    };
    remap(_collider);
    remap(Elevator);
}
