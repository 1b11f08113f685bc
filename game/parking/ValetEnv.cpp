// ValetEnv: the valet environment's optional decoration.
#include "parking/ValetEnv.h"

#include "engine/Inspector.h"

// Reports how many optional objects are listed and, after a clone, replaces each live reference
// with what lookup returns for it.
void ValetEnv::Inspect(engine::Inspector& in) const {
    in.Field("objectThatCanbeOff", static_cast<int>(objectThatCanbeOff.size()));
}

void ValetEnv::OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) {
    for (auto& e : objectThatCanbeOff)
        if (engine::Entity* target = e.Get()) e = dynamic_cast<engine::Entity*>(lookup(target));
}
