// MenuBar: the click of the menu bar sliding into view.
#pragma once

#include "engine/Component.h"

class MenuBar : public engine::Component {
public:
    void OnEnable() override;
    std::string TypeName() const override { return "MenuBar"; }
};
