// CoinCount: the top bar's coins in a parking level: the player's coins, which the level pays into
// at its end.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

namespace engine {
class Text;
}

class CoinCount : public engine::Component {
public:
    engine::Ref<engine::Text> text;

    void Start() override { LateUpdate(); }
    void LateUpdate() override;
    std::string TypeName() const override { return "CoinCount"; }
};
