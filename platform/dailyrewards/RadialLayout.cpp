// RadialLayout: the circle arithmetic and the children's rect transforms.
#include "dailyrewards/RadialLayout.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

namespace dailyrewards {

// Collects the active children, then gives each a position on the circle by its place in that
// list, so hidden children leave no gap.
void RadialLayout::SetLayout() {
    std::vector<engine::Entity*> children;
    for (engine::Entity* c : entity()->Children())
        if (c->activeSelf() && !c->IsDestroyMarked()) children.push_back(c);
    const size_t n = children.size();
    if (n == 0) return;
    const float range = maxAngle - minAngle;
    const bool fullCircle = std::abs(range) >= 360.0f;
    // Four children on a full circle get 360 / 4 = 90 degrees; dividing by three would put the
    // last on top of the first. On an arc from 0 to 180, three children get 180 / 2 = 90 and land
    // on 0, 90 and 180. A lone child takes step 0, which avoids a division by zero.
    const float step = n == 1 ? 0.0f : range / static_cast<float>(fullCircle ? n : n - 1);
    for (size_t i = 0; i < n; ++i) {
        const float a = glm::radians(startAngle + minAngle + step * static_cast<float>(i));
        const engine::Vector2 p(std::cos(a) * distance, std::sin(a) * distance);
        if (auto* rt = children[i]->GetComponent<engine::RectTransform>()) {
            // Measured from the centre of this widget, whatever the child was anchored to before.
            rt->anchorMin = rt->anchorMax = engine::Vector2(0.5f);
            rt->anchoredPosition = p;
        } else {
            // The child's own z is kept, so its depth survives the layout.
            children[i]->transform.localPosition = engine::Vector3(p, children[i]->transform.localPosition.z);
        }
    }
}

void RadialLayout::Inspect(engine::Inspector& in) const {
    in.Field("distance", distance);
    in.Field("minAngle", minAngle);
    in.Field("maxAngle", maxAngle);
    in.Field("startAngle", startAngle);
}

} // namespace dailyrewards
