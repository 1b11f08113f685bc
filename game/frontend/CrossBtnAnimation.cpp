// CrossBtnAnimation: shows the close cross.
#include "frontend/CrossBtnAnimation.h"

#include "frontend/MenuCommon.h"

void CrossBtnAnimation::CrossBtnShow() {
    MenuCommon::SetActive(crossBtn, true);
}
