// FocusPause: what the window does while it is in the background. Losing the keyboard focus freezes
// the game (time scale 0: the lesson, its traffic and its clocks all hold) and holds every sound
// where it is, and a notice over everything says so; regaining it takes the notice away and the
// game goes on from where it was, with its sounds. Built once in the window's world and kept across
// scene loads.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Entity;
class World;
} // namespace engine

namespace app {

class FocusPause : public engine::Component {
public:
    static constexpr const char* kNotice = "Paused while the window is in the background";
    static constexpr const char* kNoticeDetail = "Sound is off. Click the window to go on.";

    // Makes the notice's canvas (over every other, the ad screens' included) in the world.
    static FocusPause* Create(engine::World& world);

    void FocusLost();
    void FocusGained();
    bool paused() const { return paused_; }

    engine::Ref<engine::Entity> notice;

    // While paused the time scale stays 0 even when the game sets another (a scene starting sets 1):
    // that scale is what it gets back when the focus returns.
    void Update() override;
    std::string TypeName() const override { return "FocusPause"; }
    void Inspect(engine::Inspector& in) const override;

private:
    bool paused_ = false;
    float timeScaleBefore_ = 1;
    bool soundPausedBefore_ = false;
};

} // namespace app
