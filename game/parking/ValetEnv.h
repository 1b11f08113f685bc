// ValetEnv: the valet environment's optional decoration, shown only on devices with memory to spare.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

#include <vector>

class ValetEnv : public engine::Component {
public:
    std::vector<engine::Ref<engine::Entity>> objectThatCanbeOff; // authoring value

    std::string TypeName() const override { return "ValetEnv"; }
    void Inspect(engine::Inspector& in) const override;
    void OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) override;
};
