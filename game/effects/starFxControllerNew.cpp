// starFxControllerNew: the star countdown.
#include "effects/starFxControllerNew.h"

#include "engine/Input.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Time.h"

namespace {
[[maybe_unused]] const bool kStarFxControllerNewRegistered =
    engine::RegisterProcessStateReset([] { starFxControllerNew::myStarFxController.Reset(); });
} // namespace

void starFxControllerNew::Awake() {
    myStarFxController = this;
}

void starFxControllerNew::Start() {
    Reset();
}

// Hides the stars and rewinds the countdown; used both for the first run and for a restart in
// mid-count.
void starFxControllerNew::Reset() {
    for (int i = 0; i < kStars && i < static_cast<int>(starFX.size()); ++i)
        if (engine::Entity* star = starFX[static_cast<size_t>(i)].Get()) star->SetActive(false);
    currentEa = 0;
    isEnd = false;
    // The first star also waits a full delay.
    currentDelay = delay;
}

void starFxControllerNew::Update() {
    if (!isEnd) {
        currentDelay -= engine::Time::deltaTime();
        if (currentDelay <= 0) {
            // The end is noticed one delay after the last star: with ea 2 and delay 0.5, stars
            // light at about 0.5 and 1 second and isEnd is set at about 1.5. With ea 0 no star
            // lights.
            if (currentEa >= ea || currentEa >= kStars) {
                // More stars asked for than there are ends the count at the last one.
                isEnd = true;
                currentEa = 0;
                currentDelay = delay;
            } else {
                // Time overshot past zero is dropped, so a long frame lights one star, not
                // several.
                currentDelay = delay;
                // A missing star still takes its turn, with sound and delay.
                if (currentEa < static_cast<int>(starFX.size()))
                    if (engine::Entity* star = starFX[static_cast<size_t>(currentEa)].Get())
                        star->SetActive(true);
                if (engine::AudioSource* sfx = StarSFX.Get()) sfx->Play();
                currentEa += 1;
            }
        }
    }
    // Checked outside the isEnd block so that a finished count can be restarted too.
    if (engine::Input::GetKeyDown("down")) Reset();
}

void starFxControllerNew::Inspect(engine::Inspector& in) const {
    in.Field("ea", ea);
    in.Field("currentEa", currentEa);
    in.Field("currentDelay", currentDelay);
    in.Field("isEnd", isEnd);
}
