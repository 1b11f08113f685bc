// PanelBlur: switches its camera's blur with the panels.
#include "effects/PanelBlur.h"

#include "effects/GaussianBlur.h"

#include "engine/Assets.h"
#include "engine/QualitySettings.h"
#include "engine/render/ComputeShader.h"

void PanelBlur::Awake() {
    GaussianBlur* blur = GetComponent<GaussianBlur>();
    if (!blur) blur = entity()->AddComponent<GaussianBlur>();
    blur->radius = radius;
    blur->SetEnabled(false);
    blur_ = blur;
}

void PanelBlur::LateUpdate() {
    GaussianBlur* blur = blur_.Get();
    if (!blur) return;
    bool shown = false;
    for (const auto& p : panels)
        if (const engine::Entity* e = p.Get(); e && e->activeInHierarchy()) shown = true;
    // Where no blur program is there to run (a test's world), there is nothing to switch on.
    const bool on = shown && engine::QualitySettings::GetQualityLevel() > 0 &&
                    engine::Assets::Find<engine::ComputeShader>("ConvolutionKernels/GaussianBlur");
    if (blur->enabled() != on) blur->SetEnabled(on);
}

bool PanelBlur::Blurring() const {
    const GaussianBlur* blur = blur_.Get();
    return blur && blur->enabled();
}
