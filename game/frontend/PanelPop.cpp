// PanelPop: scales the panel's children and draws them towards its middle by the same share, which
// is the content scaled as one piece about the middle.
#include "frontend/PanelPop.h"

#include "engine/Entity.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

// Runs a pop as a small state machine on elapsed_, where a negative value means idle. OnEnable
// records the children and starts the clock at 0, Update advances it and applies ScaleAt, and
// Finish restores the recorded values and returns to idle. Apply works from the recorded values,
// not the current ones, so repeated frames do not accumulate error.
float PanelPop::ScaleAt(float elapsed) {
    const float t = std::clamp(elapsed / kSeconds, 0.0f, 1.0f);
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    const float s = kFrom + (1 - kFrom) * eased;
    // At 0.06 s t is 1/3, eased about 0.704 and s about 0.970, which rounds to the 0.975 step.
    return std::min(1.0f, std::round(s / kStep) * kStep);
}

void PanelPop::OnEnable() {
    children_.clear();
    const auto* own = GetComponent<engine::RectTransform>();
    const engine::Rect box = own ? own->rect() : engine::Rect();
    for (engine::Entity* child : entity()->Children()) {
        const auto* rt = child->GetComponent<engine::RectTransform>();
        if (!rt || rt->anchorMin != rt->anchorMax) continue; // stretched: a backdrop or a panel of its own
        const engine::Vector2 anchor = box.min() + rt->anchorMin * box.size();
        children_.push_back({child, child->transform.localScale, rt->anchoredPosition,
                             anchor + rt->anchoredPosition - box.center()});
    }
    elapsed_ = 0;
    Apply(ScaleAt(0));
}

// A pop cut short must be finished here, or the next OnEnable would record the shrunken scale as
// the child's own.
void PanelPop::OnDisable() {
    Finish();
}

void PanelPop::Update() {
    if (elapsed_ < 0) return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    if (elapsed_ >= kSeconds) {
        Finish();
        return;
    }
    Apply(ScaleAt(elapsed_));
}

void PanelPop::Apply(float scale) {
    for (const Child& child : children_) {
        engine::Entity* c = child.entity.Get();
        auto* rt = c ? c->GetComponent<engine::RectTransform>() : nullptr;
        if (!rt) continue;
        const engine::Vector3 want(child.scale.x * scale, child.scale.y * scale, child.scale.z);
        if (c->transform.localScale != want) c->transform.localScale = want;
        // A child 200 units from the middle moves 20 units inwards at scale 0.9; at scale 1 the
        // offset is zero.
        rt->anchoredPosition = child.position + (scale - 1) * child.fromMiddle;
    }
}

void PanelPop::Finish() {
    if (elapsed_ < 0) return;
    Apply(1);
    elapsed_ = -1;
    children_.clear();
}
