// TitleAnimation: particles off at creation, on when the animation says so.
#include "frontend/TitleAnimation.h"

#include "frontend/MenuCommon.h"

void TitleAnimation::Awake() {
    MenuCommon::SetActive(particles, false);
}

void TitleAnimation::_ParticlesReference() {
    MenuCommon::SetActive(particles, true);
}
