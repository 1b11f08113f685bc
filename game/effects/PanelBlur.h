// PanelBlur: softens the 3D view behind a menu panel: a Gaussian blur on this camera's picture while
// one of its panels is shown, so the panel reads against the town without hiding it. Off at the
// lowest quality, and while no panel is up it costs nothing.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

class GaussianBlur;

class PanelBlur : public engine::Component {
public:
    // --- authoring values ---
    std::vector<engine::Ref<engine::Entity>> panels; // any of them shown blurs the view
    int radius = 6;                                  // the blur's reach in pixels of the 3D picture

    void Awake() override;
    void LateUpdate() override;

    // Whether the blur is on now.
    bool Blurring() const;

    std::string TypeName() const override { return "PanelBlur"; }

private:
    engine::Ref<GaussianBlur> blur_;
};
