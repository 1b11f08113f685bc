// MenuBar: plays panelOpen when the bar is shown with its first child up.
#include "frontend/MenuBar.h"

#include "frontend/MenuCommon.h"

#include "engine/Entity.h"

void MenuBar::OnEnable() {
    if (entity()->ChildCount() == 0) return;
    if (entity()->GetChild(0)->activeSelf()) MenuCommon::PlayEffect(&SfxSound::panelOpen);
}
