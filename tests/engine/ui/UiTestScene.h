// Helpers for UI tests: canvases, placed elements and a probe that records pointer hooks.
#pragma once

#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace uitest {

using engine::Vector2;

inline engine::Entity* AddCanvas(engine::World& w, const std::string& name, int sortingOrder = 0) {
    engine::Entity* e = w.CreateEntity(name);
    e->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    e->AddComponent<engine::RectTransform>();
    return e;
}

// An element with a RectTransform and an Image (so it is hit-testable).
inline engine::Entity* AddElement(engine::World& w, const std::string& name, engine::Entity* parent,
                                  Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta,
                                  Vector2 anchoredPosition = {0, 0}) {
    engine::Entity* e = w.CreateEntity(name, parent);
    auto* rt = e->AddComponent<engine::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->sizeDelta = sizeDelta;
    rt->anchoredPosition = anchoredPosition;
    e->AddComponent<engine::Image>();
    return e;
}

// Fills the parent.
inline engine::Entity* AddFill(engine::World& w, const std::string& name, engine::Entity* parent) {
    return AddElement(w, name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
}

// Records every pointer hook it receives as "Hook:entity".
class PointerProbe : public engine::Component {
public:
    std::vector<std::string>* out = nullptr;
    void Note(const char* hook) {
        if (out) out->push_back(std::string(hook) + ":" + entity()->name);
    }
    void OnPointerDown(engine::PointerEventData&) override { Note("Down"); }
    void OnPointerUp(engine::PointerEventData&) override { Note("Up"); }
    void OnPointerClick(engine::PointerEventData&) override { Note("Click"); }
    void OnPointerEnter(engine::PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Note("Exit"); }
    void OnBeginDrag(engine::PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(engine::PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(engine::PointerEventData&) override { Note("EndDrag"); }
};

// Presses, clicks, enter and exit, but no drags: a drag over it goes to an ancestor.
class PressProbe : public engine::Component {
public:
    std::vector<std::string>* out = nullptr;
    void Note(const char* hook) { out->push_back(std::string(hook) + ":" + entity()->name); }
    void OnPointerDown(engine::PointerEventData&) override { Note("Down"); }
    void OnPointerUp(engine::PointerEventData&) override { Note("Up"); }
    void OnPointerClick(engine::PointerEventData&) override { Note("Click"); }
    void OnPointerEnter(engine::PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Note("Exit"); }
};

// Only hears enter and exit: does not take presses or clicks from its children.
class HoverProbe : public engine::Component {
public:
    std::vector<std::string>* out = nullptr;
    void OnPointerEnter(engine::PointerEventData&) override { out->push_back("Enter:" + entity()->name); }
    void OnPointerExit(engine::PointerEventData&) override { out->push_back("Exit:" + entity()->name); }
};

} // namespace uitest
