// RoundToggleLook: the part of a round toggle's look that follows its button: the icon dims while the
// button is switched off.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
} // namespace engine

namespace content {

class RoundToggleLook : public engine::Component {
public:
    // How much of its colour a switched-off toggle's icon keeps: clearly dimmer, still readable.
    static constexpr float kDimmed = 0.62f;

    engine::Ref<engine::Button> button;
    std::vector<engine::Ref<engine::Image>> glyphs; // the plain icon

    void Start() override { LateUpdate(); }
    void LateUpdate() override;
    std::string TypeName() const override { return "RoundToggleLook"; }
};

} // namespace content
