// SfxSound: the sixteen named effect clips of the game, in their authoring order.
#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>

struct SfxSound {
    using Clip = std::shared_ptr<engine::AudioClip>;

    Clip buttonClick;        // button source, every button handler
    Clip warningSounds;      // not played through the front end
    Clip engineStart;        // effects
    Clip indicatorSound;     // button source, looping while an indicator is on
    Clip ruleViolationSound; // effects
    Clip ruleFollowSound;    // effects (button source for a bonus pickup)
    Clip gearShiftSound;     // not played through the front end
    Clip gameVictory;        // effects
    Clip rainSound;          // not played through the front end
    Clip levelFail;          // effects
    Clip spinWheel;          // effects
    Clip bonusSound;         // effects
    Clip failureSound;       // effects
    Clip panelOpen;          // effects
    Clip loadingSound;       // effects
    Clip carUnlockSound;     // effects
};
