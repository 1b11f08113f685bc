// ScrollChecker: snap target from the level screen, a slide that eases in over `x` seconds, and the
// content put back where it was when the list closes.
#include "frontend/ScrollChecker.h"

#include "core/GlobalManager.h"
#include "core/SaveData.h"

#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Time.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Scrolls a level list by sharing the work with a registered level screen. OnEnable turns the open
// mode into a button index and has the screen store a target through SnapTo, then the Slide
// coroutine reads that target back each frame and moves the content. The screen is kept here as a
// component reference and looked up again at each use, so it can disappear between frames without
// leaving a dangling pointer.
engine::Ref<engine::Component>& Screen() {
    static engine::Ref<engine::Component> screen;
    return screen;
}

[[maybe_unused]] const bool kScrollCheckerRegistered = engine::RegisterProcessStateReset([] {
    Screen().Reset();
    ScrollChecker::instance.Reset();
});

std::string Format(engine::Vector2 v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y));
    return buf;
}

// Takes the last entry as stored, not the highest; an empty list falls back to index 0.
int LastOrZero(const std::vector<int>& list) {
    return list.empty() ? 0 : list.back();
}

} // namespace

void ScrollChecker::RegisterLevelScreen(LevelScreen* screen) {
    // LevelScreen is not itself a Component, so this casts sideways through the object's real
    // type. A null screen also ends in the error branch and leaves the earlier registration in
    // place.
    auto* component = dynamic_cast<engine::Component*>(screen);
    if (!component) {
        engine::Log::Error("ScrollChecker: the level screen must be a component");
        return;
    }
    Screen() = component;
}

ScrollChecker::LevelScreen* ScrollChecker::CurrentLevelScreen() {
    engine::Component* c = Screen().Get();
    // A screen marked for destruction counts as gone even while its reference still resolves.
    return c && !c->IsDestroyMarked() ? dynamic_cast<LevelScreen*>(c) : nullptr;
}

void ScrollChecker::OnEnable() {
    scrollRect = GetComponent<engine::ScrollRect>();
    engine::RectTransform* content = scrollRect ? scrollRect->content.Get() : nullptr;
    if (!content) {
        engine::Log::Warning("ScrollChecker: '" + entity()->name + "' has no scroll view with a content");
        return;
    }
    initialPos = content->anchoredPosition;

    GlobalManager& global = GlobalManager::Instance();
    const SaveData* save = SaveData::Live();
    int mode = 0;
    int last = 0;
    // The flags are tested in order, so career wins if several are set. The numbers are the modes
    // LevelButtonRect expects.
    if (global.isCareerMode) {
        mode = 1;
        last = save ? LastOrZero(save->Mode1_UnlockedLevel) : 0;
    } else if (global.isValetParking) {
        mode = 2;
        last = save ? LastOrZero(save->Mode2_UnlockedLevel) : 0;
    } else if (global.isEaseMode) {
        mode = 3;
        last = save ? LastOrZero(save->Mode3_UnlockedLevel) : 0;
    }
    if (mode != 0) {
        if (LevelScreen* screen = CurrentLevelScreen()) {
            if (engine::RectTransform* button = screen->LevelButtonRect(mode, last))
                screen->SnapTo(scrollRect.Get(), button);
            else
                engine::Log::Warning("ScrollChecker: mode " + std::to_string(mode) + " has no level button " +
                                     std::to_string(last) + " to scroll to");
        }
    }
    // Without a mode the list still slides, toward whatever target the screen stored last.
    StartCoroutine(Slide(), "Slide");
}

engine::Coroutine ScrollChecker::Slide() {
    t = 0;
    while (t < x) {
        LevelScreen* screen = CurrentLevelScreen();
        engine::RectTransform* content = scrollRect ? scrollRect->content.Get() : nullptr;
        if (!screen || !content) co_return;
        const float f = std::clamp(t / x, 0.0f, 1.0f);
        // Moves by a share of the distance still left, and that share grows with time: with x at 1
        // and t at 0.5, a gap of 100 shrinks by 50 in this frame. The first pass has f at 0 and
        // moves nothing. Reading the target every frame lets a newly stored one redirect the
        // slide.
        content->anchoredPosition += (screen->ScrollTarget() - content->anchoredPosition) * f;
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}

void ScrollChecker::OnDisable() {
    engine::RectTransform* content = scrollRect ? scrollRect->content.Get() : nullptr;
    if (!content) return;
    // Without this the next OnEnable would record the scrolled position as the initial one.
    content->anchoredPosition = initialPos;
    LevelScreen* screen = CurrentLevelScreen();
    const engine::Vector2 finalPos = screen ? screen->ScrollTarget() : engine::Vector2(0, 0);
    engine::Log::Info("Initial Position " + Format(initialPos) + "Final position      " + Format(finalPos));
}

void ScrollChecker::OnBeginDrag(engine::PointerEventData&) {
    if (LevelScreen* screen = CurrentLevelScreen()) screen->StopScrollMove();
}

void ScrollChecker::Inspect(engine::Inspector& in) const {
    in.Field("x", x);
    in.Field("t", t);
    in.Field("initialPos", std::vector<float>{initialPos.x, initialPos.y});
}
