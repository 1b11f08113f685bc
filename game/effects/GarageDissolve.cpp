// GarageDissolve: watches the garage's shown car and runs a dissolve on the one it left.
#include "effects/GarageDissolve.h"

#include "effects/DissolveSphere.h"
#include "garage/CameraBlend.h"
#include "garage/CarInfo.h"

#include "engine/Entity.h"
#include "engine/QualitySettings.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <algorithm>

void GarageDissolve::LateUpdate() {
    // A dissolve that has run its course goes, and its cut-off with it.
    for (auto it = melting_.begin(); it != melting_.end();) {
        DissolveSphere* d = it->Get();
        if (d && d->isAllow) {
            ++it;
            continue;
        }
        if (d) {
            d->StopAllCoroutines();
            if (d->mat) d->mat->ClearProperty(DissolveSphere::kCutoffProperty);
            world().Destroy(d);
        }
        it = melting_.erase(it);
    }
    const CameraBlend* garage = CameraBlend::ins.Get();
    if (!garage) return;
    const int now = garage->camIndex;
    if (shown_ >= 0 && now != shown_ && engine::QualitySettings::GetQualityLevel() > 0) Melt(shown_);
    shown_ = now;
}

void GarageDissolve::Melt(int carIndex) {
    const CameraBlend* garage = CameraBlend::ins.Get();
    if (!garage || carIndex < 0 || carIndex >= static_cast<int>(garage->allCars.size())) return;
    const CarInfo* car = garage->allCars[static_cast<size_t>(carIndex)].Get();
    engine::Entity* body = car ? car->entity()->Find("Body") : nullptr;
    engine::Renderer* renderer = body ? body->GetComponent<engine::Renderer>() : nullptr;
    if (!renderer || body->GetComponent<DissolveSphere>()) return;
    const float floor = car->entity()->transform.position().y;
    // The cut-off starts over the roof, so the first step shows the whole car.
    renderer->material()->SetFloat(DissolveSphere::kCutoffProperty, floor + height);
    auto* d = body->AddComponent<DissolveSphere>();
    d->initialValue = floor + height;
    d->finalValue = floor;
    d->Speed = height / std::max(frames, 1.0f);
    melting_.emplace_back(d);
}
