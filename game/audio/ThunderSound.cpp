// ThunderSound: a new flash is a rise of the sky's flash intensity; each one schedules a roll.
#include "audio/ThunderSound.h"

#include "audio/SoundManager.h"

#include "engine/Inspector.h"
#include "engine/Time.h"
#include "sky/SkyController.h"

#include <algorithm>

// Draws of its own, so the storm leaves the game's seeded random draws as they were.
float ThunderSound::Draw(float low, float high) {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return low + (high - low) * static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ThunderSound::Update() {
    engine::AudioSource* s = source.Get();
    const bool paused = engine::Time::timeScale() <= 0;
    if (paused != paused_) {
        paused_ = paused;
        if (s) paused ? s->Pause() : s->UnPause();
    }
    if (paused) return;

    // The flash jumps up and then fades: a jump is a new flash.
    const sky::SkyController* sky = sky::SkyController::Instance();
    const float flash = sky ? sky->flashIntensity : 0.0f;
    if (flash > lastFlash_ + 0.25f) due_.push_back(Draw(minDelay, std::max(minDelay, maxDelay)));
    lastFlash_ = flash;

    const float dt = engine::Time::deltaTime();
    for (float& d : due_)
        d -= dt;
    const auto ready = std::count_if(due_.begin(), due_.end(), [](float d) { return d <= 0; });
    due_.erase(std::remove_if(due_.begin(), due_.end(), [](float d) { return d <= 0; }), due_.end());
    if (ready == 0 || !s || !s->clip) return;
    count_ += static_cast<int>(ready);
    s->pitch = Draw(0.85f, 1.05f);
    s->volume = (SoundManager::IsSoundEffectOn() ? 1.0f : 0.0f) * Draw(0.7f, 1.0f);
    s->Play();
}

void ThunderSound::Inspect(engine::Inspector& in) const {
    in.Field("thunderCount", count_);
    in.Field("pending", static_cast<int>(due_.size()));
}
