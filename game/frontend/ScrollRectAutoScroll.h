// ScrollRectAutoScroll: keeps the selected element of a vertical scroll view in view and links its
// elements for step-by-step (key or pad) navigation.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

#include <vector>

class ScrollRectAutoScroll : public engine::Component {
public:
    float scrollSpeed = 10;
    engine::Ref<engine::Selectable> selectOnTop;    // above the first element
    engine::Ref<engine::Selectable> selectOnBottom; // kept for authoring; not linked
    std::vector<engine::Ref<engine::Selectable>> m_SelectableList;
    std::vector<engine::Navigation> m_NavigationList;
    std::vector<engine::Ref<engine::Selectable>> m_Selectables;
    engine::Ref<engine::ScrollRect> m_ScrollRect;
    engine::Vector2 m_NextScrollPosition{0, 1};

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void Inspect(engine::Inspector& in) const override;

    // Collects the content's selectable elements and rebuilds their navigation links.
    void Refresh();
    // Links the content's elements top to bottom: up to the previous one (the first to selectOnTop),
    // down to the next one.
    void RebuildNavigation();
    // Aims the scroll position at the selected element; `quickScroll` jumps there at once.
    void ScrollToSelected(bool quickScroll);

    bool isMouseOver() const { return mouseOver; }

private:
    std::vector<engine::Selectable*> CollectSelectables() const;

    bool mouseOver = false;
};
