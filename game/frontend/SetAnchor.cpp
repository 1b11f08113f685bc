// SetAnchor: re-applied every frame so that nothing else (a layout, a tween) can move the element.
#include "frontend/SetAnchor.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"

#include <vector>

void SetAnchor::Start() {
    Apply();
}

void SetAnchor::Update() {
    Apply();
}

void SetAnchor::Apply() {
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt) {
        engine::Log::Warning("SetAnchor: '" + entity()->name + "' is not a UI element");
        SetEnabled(false); // one warning, not one a frame
        return;
    }
    rt->anchoredPosition = {x, y};
    rt->anchorMin = {aminx, aminy};
    rt->anchorMax = {amaxx, amaxy};
    rt->pivot = {apivotx, apivoty};
}

void SetAnchor::Inspect(engine::Inspector& in) const {
    in.Field("anchoredPosition", std::vector<float>{x, y});
    in.Field("anchorMin", std::vector<float>{aminx, aminy});
    in.Field("anchorMax", std::vector<float>{amaxx, amaxy});
    in.Field("pivot", std::vector<float>{apivotx, apivoty});
}
