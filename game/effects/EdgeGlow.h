// EdgeGlow: shows the colour given to its entity's Image as a thin glow along the screen's edges
// instead of a wash over the whole view. The Image keeps its colour (the game sets it as before)
// but draws nothing itself; on its first frame the glow makes its strips as children: a strong
// band at each edge and a fainter one inside it, so the centre of the view stays untouched.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Image;
}

class EdgeGlow : public engine::Component {
public:
    float width = 10;       // reference pixels of the strong band
    float softWidth = 34;   // of the faint band inside it
    float softShare = 0.4f; // the faint band's opacity as a share of the strong one's

    void Awake() override;
    void LateUpdate() override;
    std::string TypeName() const override { return "EdgeGlow"; }

    // The strips (strong ones first), for tests.
    const std::vector<engine::Ref<engine::Image>>& strips() const { return strips_; }

private:
    void Show();
    engine::Ref<engine::Image> source_;
    std::vector<engine::Ref<engine::Image>> strips_;
    std::vector<float> shares_;
};
