// FlareAnim1: two pairs of lights blinking in turn, one second each on real time, so they go on
// while the game is paused.
#pragma once

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

class FlareAnim1 : public engine::Component {
public:
    static constexpr float kBlinkSeconds = 1.0f;

    // At least four: 0 and 1 the first pair, 2 and 3 the second (authoring).
    std::vector<engine::Ref<engine::Entity>> Flares;

    void OnEnable() override;
    void OnDestroy() override;
    engine::Coroutine flareAnim();

    std::string TypeName() const override { return "FlareAnim1"; }

private:
    void ShowPair(bool first);
};
