// AdScreens: the desktop's pictures of the simulated ad network — a full-screen screen of our own for
// the interstitial (closable after a countdown) and the rewarded video (a countdown to the reward;
// closing early forfeits it), and a strip for each banner on screen. Built once in the window's
// world and kept across scene loads; headless runs settle ads through their own commands instead.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Button;
class Entity;
class Text;
class World;
} // namespace engine

namespace app {

class AdScreens : public engine::Component {
public:
    // Seconds before an interstitial can be closed, and a rewarded video's length.
    static constexpr float kInterstitialSeconds = 3;
    static constexpr float kRewardedSeconds = 5;

    // Makes the screens' entity (a canvas over every other) in the world.
    static AdScreens* Create(engine::World& world);

    engine::Ref<engine::Entity> fullScreen;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Button> closeButton;
    std::vector<engine::Ref<engine::Entity>> banners; // a pool, one strip per banner on screen

    // Seconds left on the full-screen ad's countdown (real time: a paused game does not stop it).
    float remaining = 0;

    void Update() override;
    // The close button: a rewarded video watched to the end pays; anything else just closes.
    void CloseBtnReference();

    std::string TypeName() const override { return "AdScreens"; }
    void Inspect(engine::Inspector& in) const override;

private:
    void UpdateBanners();
    uint64_t showingId_ = 0;
    bool rewarded_ = false;
};

} // namespace app
