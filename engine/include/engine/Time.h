// Game time: the world's clock (scaled, unscaled, real, fixed step) and the static facade game code reads.
#pragma once

#include <cstdint>

namespace engine {

struct Clock {
    double time = 0;                     // scaled game time since start
    double deltaTime = 0;                // scaled length of this frame
    double unscaledTime = 0;             // game time ignoring the time scale
    double unscaledDeltaTime = 0;        // this frame's length ignoring the time scale
    double realtime = 0;                 // real seconds since start (not capped by maximumDeltaTime)
    double fixedTime = 0;                // scaled time of the last physics step
    double fixedDeltaTime = 0.02;        // length of one physics step
    double maximumDeltaTime = 1.0 / 3.0; // a longer frame is cut to this before it drives the game
    double timeScale = 1;
    double fixedAccumulator = 0;
    int64_t frameCount = 0;
    int64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

// The static facade; reads the current world's clock (zeros when there is none).
class Time {
public:
    static float time();
    static float deltaTime(); // the fixed step inside physics-step hooks, as game code expects
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
};

} // namespace engine
