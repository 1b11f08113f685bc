// DissolveSphere: the per-frame cut-off routine and the colour buttons it blocks.
#include "effects/DissolveSphere.h"

#include "garage/CameraBlend.h"
#include "garage/GarageUI.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace {
[[maybe_unused]] const bool kDissolveSphereRegistered =
    engine::RegisterProcessStateReset([] { DissolveSphere::ins.Reset(); });

// The garage's buy-colour and apply-colour buttons, when a garage is loaded.
void SetColorButtonsInteractable(bool value) {
    // Outside a garage, or before its UI is linked, this does nothing, so the dissolve also runs
    // without buttons.
    CameraBlend* garage = CameraBlend::ins.Get();
    GarageUI* ui = garage ? garage->garageUi.Get() : nullptr;
    if (!ui) return;
    if (engine::Button* b = ui->buyColorBtn.Get()) b->interactable = value;
    if (engine::Button* b = ui->resumeColorBtn.Get()) b->interactable = value;
}
} // namespace

void DissolveSphere::Awake() {
    ins = this;
}

void DissolveSphere::OnEnable() {
    Begin();
}

void DissolveSphere::Start() {
    // The first activation also ran Begin: two routines side by side, twice the speed that time.
    Begin();
}

void DissolveSphere::Begin() {
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    if (!renderer) {
        engine::Log::Warning("DissolveSphere on '" + entity()->name + "' has no renderer");
        return;
    }
    mat = renderer->material();
    StartCoroutine(ShaderEffect(), "ShaderEffect");
}

// Each pass is one step of every running routine. From initialValue 2 to finalValue 0 at Speed
// 0.5, one routine steps 1.5, 1, 0.5, 0 and ends on the fourth frame; two routines share the
// material and end on the second. The loop itself goes on afterwards, holding the cut-off at
// initialValue, so setting isAllow again starts another dissolve.
engine::Coroutine DissolveSphere::ShaderEffect() {
    while (true) {
        if (engine::Material* m = mat.get()) {
            if (isAllow) {
                m->SetFloat(kCutoffProperty, m->GetFloat(kCutoffProperty) - Speed);
                // Repeated on each step, so a button enabled elsewhere in the meantime is blocked
                // again.
                SetColorButtonsInteractable(false);
            } else {
                m->SetFloat(kCutoffProperty, initialValue);
            }
            if (m->GetFloat(kCutoffProperty) <= finalValue) {
                m->SetFloat(kCutoffProperty, initialValue);
                SetColorButtonsInteractable(true);
                // GarageDissolve waits for this flag to drop before it stops the routines, clears
                // the cut-off and destroys the component. It also keeps a second routine from
                // lowering the cut-off again.
                isAllow = false;
            }
        }
        co_await engine::NextFrame();
    }
}

void DissolveSphere::Inspect(engine::Inspector& in) const {
    in.Field("isAllow", isAllow);
    in.Field("cutoff", mat ? mat->GetFloat(kCutoffProperty) : 0.0f);
}
