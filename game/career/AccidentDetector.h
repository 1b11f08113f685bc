// AccidentDetector: on a pedestrian; a car hitting it fast enough knocks it down and removes it.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <memory>

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
} // namespace engine

class AccidentDetector : public engine::Component {
public:
    // The player vehicle's speed reading from which a hit counts.
    static constexpr float kHitSpeed = 5.0f;
    static constexpr float kRemoveDelay = 4.0f;
    static constexpr const char* kHitTag = "AiHumanDead";
    // The walking component that a hit stops, by its class name.
    static constexpr const char* kWalkerType = "Civilian_move";

    engine::Ref<engine::Animator> Anim;           // found on its own entity on the first frame
    engine::Ref<engine::AudioSource> Audio;       // found on its own entity on the first frame
    std::shared_ptr<engine::AudioClip> audioClip; // authoring value

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    std::string TypeName() const override { return "AccidentDetector"; }
};
