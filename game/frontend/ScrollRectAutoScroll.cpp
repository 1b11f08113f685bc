// ScrollRectAutoScroll: the normalised position eases toward the selected element unless a pointer
// is over the view, in which case the player's own position is kept.
#include "frontend/ScrollRectAutoScroll.h"

#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/Inspector.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

// Works from the selectable elements under the view's content, gathered on enable and again in
// Start. Their order decides both the up and down links written by RebuildNavigation and the
// height ScrollToSelected aims at. That aim is stored in m_NextScrollPosition; Update eases toward
// it, or overwrites it with the current position while the pointer is over the view. Awake has to
// find the scroll view first, because without it the lists stay empty.
std::vector<engine::Selectable*> ScrollRectAutoScroll::CollectSelectables() const {
    engine::ScrollRect* view = m_ScrollRect.Get();
    engine::RectTransform* content = view ? view->content.Get() : nullptr;
    if (!content) return {};
    return content->entity()->GetComponentsInChildren<engine::Selectable>();
}

void ScrollRectAutoScroll::Awake() {
    m_ScrollRect = GetComponent<engine::ScrollRect>();
}

void ScrollRectAutoScroll::OnEnable() {
    Refresh();
}

void ScrollRectAutoScroll::Start() {
    Refresh();
    ScrollToSelected(true);
}

void ScrollRectAutoScroll::Refresh() {
    m_Selectables.clear();
    for (engine::Selectable* s : CollectSelectables())
        m_Selectables.emplace_back(s);
    RebuildNavigation();
}

void ScrollRectAutoScroll::RebuildNavigation() {
    // The two lists run in parallel: entry i of m_NavigationList belongs to entry i of
    // m_SelectableList, so they are cleared and filled together.
    m_SelectableList.clear();
    m_NavigationList.clear();
    for (engine::Selectable* s : CollectSelectables()) {
        m_SelectableList.emplace_back(s);
        m_NavigationList.push_back(s->navigation);
    }
    const size_t n = m_SelectableList.size();
    if (n == 0) return;

    // Starts from a copy of the element's own navigation, so its side links survive, and its up
    // link too when selectOnTop is not set.
    engine::Navigation first = m_NavigationList[0];
    first.mode = engine::NavigationMode::Explicit;
    if (selectOnTop) first.selectOnUp = selectOnTop;
    // A single element has no neighbour at index 1 to link down to, so it is written back here and
    // keeps its own down link.
    if (n == 1) {
        m_NavigationList[0] = first;
        m_SelectableList[0]->navigation = first;
        return;
    }
    first.selectOnDown = m_SelectableList[1];
    m_NavigationList[0] = first;
    for (size_t i = 1; i < n; ++i) {
        engine::Navigation nav; // no side links and no wrap-around below the first element
        nav.mode = engine::NavigationMode::Explicit;
        // With three elements, element 1 links up to 0 and down to 2, while element 2 links up to
        // 1 and has an empty down link.
        nav.selectOnUp = m_SelectableList[i - 1];
        nav.selectOnDown = i + 1 < n ? m_SelectableList[i + 1] : engine::Ref<engine::Selectable>();
        m_NavigationList[i] = nav;
    }
    for (size_t i = 0; i < n; ++i)
        if (engine::Selectable* s = m_SelectableList[i].Get()) s->navigation = m_NavigationList[i];
}

void ScrollRectAutoScroll::ScrollToSelected(bool quickScroll) {
    engine::EventSystem* events = engine::EventSystem::current();
    engine::Entity* selected = events ? events->currentSelectedGameObject() : nullptr;
    if (!selected) return;
    const int n = static_cast<int>(m_Selectables.size());
    int index = -1;
    for (int i = 0; i < n; ++i) {
        engine::Selectable* s = m_Selectables[static_cast<size_t>(i)].Get();
        if (s && s->entity() == selected) {
            index = i;
            break;
        }
    }
    // The selection lies outside this view, so the previous aim stays as it is.
    if (index < 0) return;
    // Normalised height runs from 1 at the top to 0 at the bottom: with five elements, index 0
    // gives 1, index 1 gives 0.75 and index 4 gives 0. A single element would divide by zero, so
    // it gets 1.
    const float y = n > 1 ? 1.0f - static_cast<float>(index) / static_cast<float>(n - 1) : 1.0f;
    const engine::Vector2 target(0, y);
    engine::ScrollRect* view = m_ScrollRect.Get();
    if (quickScroll && view) {
        view->SetNormalizedPosition(target);
        // Reads back the position the view took, so that Update has no difference left to ease
        // after the jump.
        m_NextScrollPosition = view->normalizedPosition();
    } else {
        m_NextScrollPosition = target;
    }
}

void ScrollRectAutoScroll::Update() {
    if (!m_Selectables.empty() &&
        (engine::Input::GetButtonDown("Horizontal") || engine::Input::GetButtonDown("Vertical") ||
         engine::Input::GetButton("Horizontal") || engine::Input::GetButton("Vertical")))
        ScrollToSelected(false);
    engine::ScrollRect* view = m_ScrollRect.Get();
    if (!view) return;
    const engine::Vector2 current = view->normalizedPosition();
    if (!mouseOver) {
        // The clamp keeps a slow frame from overshooting: at speed 10, a frame of 0.016 s covers
        // 16% of the gap, while one of 0.25 s would give 2.5 and is cut to the full distance.
        const float f = std::clamp(scrollSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
        view->SetNormalizedPosition(current + (m_NextScrollPosition - current) * f);
    } else {
        m_NextScrollPosition = current; // the view stays where the player puts it
    }
}

void ScrollRectAutoScroll::OnPointerEnter(engine::PointerEventData&) {
    mouseOver = true;
}

void ScrollRectAutoScroll::OnPointerExit(engine::PointerEventData&) {
    mouseOver = false;
    // Update replaced the aim with the player's position while the pointer was inside, so it is
    // taken from the selection again. With nothing selected the view stays where it was left.
    ScrollToSelected(false);
}

void ScrollRectAutoScroll::Inspect(engine::Inspector& in) const {
    in.Field("scrollSpeed", scrollSpeed);
    in.Field("mouseOver", mouseOver);
    in.Field("selectables", static_cast<int>(m_Selectables.size()));
    in.Field("m_NextScrollPosition", std::vector<float>{m_NextScrollPosition.x, m_NextScrollPosition.y});
}
