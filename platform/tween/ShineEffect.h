// ShineEffect: a band of light that sweeps across a widget, on its own timeline when its player runs.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace tween {

// The sweep's timeline: wait initialPlayDelay, sweep for duration, then (looping) wait loopDelay and
// sweep again.
struct ShinePlayer {
    bool play = false;
    bool loop = false;
    float duration = 1;
    float initialPlayDelay = 0;
    float loopDelay = 0;
    bool ignoreTimeScale = false; // sweep on unscaled time, so it runs while the game is paused
};

class ShineEffect : public engine::Component {
public:
    float effectFactor = 1; // strength of the whole effect, 0..1
    float location = 0;     // the band's progress across the widget: 0 before it, 1 past it
    float width = 0.25f;    // band width as a fraction of the widget
    float softness = 1;     // 0: hard edges, 1: the band fades from its middle outwards
    float rotation = 135;   // direction the band travels, degrees (0: left to right)
    float brightness = 1;   // how much the band lightens what it covers (for the renderer)
    float gloss = 1;        // how much of the band is a white glint rather than a lightening
    ShinePlayer player;

    // The band's strength at a point of the widget ((0,0) bottom left, (1,1) top right), 0..effectFactor.
    float IntensityAt(engine::Vector2 point) const;
    // True while the player is between its first delay and the end of its last sweep.
    bool IsPlaying() const { return player.play && !finished_; }
    // Starts the timeline again from its initial delay.
    void Restart();

    void OnDisable() override;
    void Update() override;

    std::string TypeName() const override { return "ShineEffect"; }
    void Inspect(engine::Inspector& in) const override;

private:
    double time_ = 0; // since the timeline started
    bool running_ = false;
    bool finished_ = false;
};

} // namespace tween
