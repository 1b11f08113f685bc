// ArrowEffect: scrolls the arrow texture of a road marking until the career level is over.
#pragma once

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Ref.h"
#include "engine/render/Renderer.h"

#include <string>

class ArrowEffect : public engine::Component {
public:
    static constexpr const char* kTextureProperty = "_BaseMap";

    engine::Ref<engine::Renderer> rend; // found on the first frame
    float speed = 0;                    // texture offset change per frame (authoring)
    float t = 0;                        // current vertical texture offset

    void Start() override;
    engine::Coroutine ArrowMovement();

    std::string TypeName() const override { return "ArrowEffect"; }
    void Inspect(engine::Inspector& in) const override;
};
