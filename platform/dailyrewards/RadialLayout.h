// RadialLayout: places the active children of a widget on a circle, spread over an angle range.
#pragma once

#include "engine/Component.h"

#include <string>

namespace dailyrewards {

// Angles are degrees, counter-clockwise from the right. A full circle (a range of 360 or more) is
// shared out evenly, n children n steps apart; a shorter arc puts the first and last child on its ends.
class RadialLayout : public engine::Component {
public:
    float distance = 100; // from the widget's centre, in canvas units
    float minAngle = 0;
    float maxAngle = 360;
    float startAngle = 0; // turns the whole arrangement

    // Places the children now; also done on activation and after every frame.
    void SetLayout();

    void OnEnable() override { SetLayout(); }
    void LateUpdate() override { SetLayout(); }

    std::string TypeName() const override { return "RadialLayout"; }
    void Inspect(engine::Inspector& in) const override;
};

} // namespace dailyrewards
