// starFxControllerNew: lights up to three stars one after another, `delay` seconds apart, each with
// its sound. The down-arrow key starts it again.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/audio/AudioSource.h"

#include <string>
#include <vector>

class starFxControllerNew : public engine::Component {
public:
    static constexpr int kStars = 3;

    // The last one created.
    static inline engine::Ref<starFxControllerNew> myStarFxController;

    // --- authoring values ---
    std::vector<engine::Ref<engine::Entity>> starFX; // the first three are used
    int ea = 0;                                      // stars to light, 0 to 3
    float delay = 0;                                 // seconds between two stars
    engine::Ref<engine::AudioSource> StarSFX;

    // --- code ---
    int currentEa = 0;
    float currentDelay = 0;
    bool isEnd = false;

    void Reset();

    void Awake() override;
    void Start() override;
    void Update() override;

    std::string TypeName() const override { return "starFxControllerNew"; }
    void Inspect(engine::Inspector& in) const override;
};
