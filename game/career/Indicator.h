// Indicator: tells the left indicator button from the right one.
#pragma once

#include "engine/Component.h"

class Indicator : public engine::Component {
public:
    int value = 0; // 0 left, 1 right. Authoring value.

    std::string TypeName() const override { return "Indicator"; }
    void Inspect(engine::Inspector& in) const override;
};
