// CoverFade: ramps the cover and what it holds from clear to their own opacity.
#include "frontend/CoverFade.h"

#include "engine/Entity.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

// Fades a cover in by scaling the alpha of its graphics from zero up to the values recorded on
// enable, driven by unscaled time. OnDisable has to complete an interrupted fade, because the next
// OnEnable would otherwise record the half-faded alphas as the full ones.
void CoverFade::OnEnable() {
    graphics_.clear();
    for (engine::Graphic* g : entity()->GetComponentsInChildren<engine::Graphic>(true))
        graphics_.emplace_back(g, g->color.a);
    elapsed_ = 0;
    Apply(0);
}

void CoverFade::OnDisable() {
    if (elapsed_ >= 0) Apply(1);
    elapsed_ = -1;
}

void CoverFade::Update() {
    if (elapsed_ < 0) return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    // After 0.1 of the 0.25 seconds t is 0.4, so a graphic with alpha 0.5 is drawn at 0.2.
    const float t = std::min(elapsed_ / kSeconds, 1.0f);
    Apply(t);
    if (t >= 1) elapsed_ = -1;
}

void CoverFade::Apply(float t) {
    for (auto& [graphic, alpha] : graphics_)
        if (engine::Graphic* g = graphic.Get()) g->color.a = alpha * t;
}
