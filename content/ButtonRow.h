// ButtonRow: keeps the shown buttons of a panel side by side on one line, centred, so a button that a
// screen adds at run time (a copy of one already there) stands beside it and not on top of it.
#pragma once

#include "engine/Component.h"

#include <string>

namespace content {

class ButtonRow : public engine::Component {
public:
    float y = 0;        // the line's height above the panel's middle, in canvas units
    float spacing = 40; // between two buttons

    // Places the buttons now; also done on activation and after every frame.
    void SetLayout();

    void OnEnable() override { SetLayout(); }
    void LateUpdate() override { SetLayout(); }

    std::string TypeName() const override { return "ButtonRow"; }
    void Inspect(engine::Inspector& in) const override;
};

} // namespace content
