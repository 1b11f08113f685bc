// ButtonRow: the buttons' widths added up and shared out from the middle.
#include "content/ButtonRow.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace content {

void ButtonRow::SetLayout() {
    std::vector<engine::RectTransform*> row;
    for (engine::Entity* c : entity()->Children())
        if (c->activeSelf() && !c->IsDestroyMarked() && c->GetComponent<engine::Button>())
            if (auto* rt = c->GetComponent<engine::RectTransform>()) row.push_back(rt);
    if (row.empty()) return;
    float total = spacing * static_cast<float>(row.size() - 1);
    for (const engine::RectTransform* rt : row)
        total += rt->sizeDelta.x;
    float left = -total / 2;
    for (engine::RectTransform* rt : row) {
        // Measured from the middle of the panel, whatever the button was anchored to before.
        rt->anchorMin = rt->anchorMax = engine::Vector2(0.5f);
        rt->anchoredPosition = {left + rt->sizeDelta.x * rt->pivot.x, y};
        left += rt->sizeDelta.x + spacing;
    }
}

void ButtonRow::Inspect(engine::Inspector& in) const {
    in.Field("y", y);
    in.Field("spacing", spacing);
}

} // namespace content
