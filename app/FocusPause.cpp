// FocusPause: the notice, and freezing and resuming time and sound around the window's focus.
#include "FocusPause.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioListener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cstdio>
#include <string>

namespace app {
namespace {

// Holds the game still while its window lacks focus. FocusLost saves the time scale and the sound
// flag, then freezes both and shows the notice; FocusGained puts the saved values back. Between
// the two, Update freezes again whatever the game changes and saves the new value for the return.
// All three depend on paused_, so a repeated focus event does nothing.
engine::Text* Line(engine::World& w, engine::Entity* parent, const char* name, const char* text, float y,
                   int fontSize) {
    engine::Entity* e = w.CreateEntity(name, parent);
    auto* rt = e->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {0, y};
    rt->sizeDelta = {1100, 80};
    auto* t = e->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

// The game's own clock (it stands still while paused), for the log.
std::string GameTime() {
    char text[48];
    std::snprintf(text, sizeof text, "%.3f s of game time", static_cast<double>(engine::Time::time()));
    return text;
}

} // namespace

FocusPause* FocusPause::Create(engine::World& w) {
    engine::World::BuildScope scope(w);
    engine::Entity* root = w.CreateEntity("FocusPause");
    root->AddComponent<engine::Canvas>()->sortingOrder = 2000;
    root->AddComponent<engine::RectTransform>();
    auto* self = root->AddComponent<FocusPause>();

    engine::Entity* dim = w.CreateEntity("Notice", root);
    auto* rt = dim->AddComponent<engine::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    // Dims the frozen picture, and catches the click that brings the window back (it may come
    // before the focus does), so that click presses nothing beneath.
    dim->AddComponent<engine::Image>()->color = engine::Color(0.02f, 0.03f, 0.06f, 0.8f);
    Line(w, dim, "Title", kNotice, 30, 44);
    Line(w, dim, "Detail", kNoticeDetail, -40, 30);
    // The component is on the root, not on this child, so hiding the notice leaves Update running.
    dim->SetActive(false);
    self->notice = dim;
    w.DontDestroyOnLoad(root);
    return self;
}

void FocusPause::FocusLost() {
    // A second call would save the frozen values themselves, and the game would then come back
    // with scale 0 and no sound.
    if (paused_) return;
    paused_ = true;
    timeScaleBefore_ = engine::Time::timeScale();
    soundPausedBefore_ = engine::AudioListener::pause;
    engine::Time::SetTimeScale(0);
    engine::AudioListener::pause = true;
    if (engine::Entity* n = notice.Get()) n->SetActive(true);
    engine::Log::Info("The window is in the background: the game is paused at " + GameTime() +
                      " and its sound is off");
}

void FocusPause::FocusGained() {
    if (!paused_) return;
    paused_ = false;
    // The saved scale may itself be 0 if the game was already paused when the focus went; it then
    // stays paused. Sound follows the same rule.
    engine::Time::SetTimeScale(timeScaleBefore_);
    engine::AudioListener::pause = soundPausedBefore_;
    if (engine::Entity* n = notice.Get()) n->SetActive(false);
    engine::Log::Info("The window is in front again: the game goes on from " + GameTime());
}

void FocusPause::Update() {
    if (!paused_) return;
    if (const float scale = engine::Time::timeScale(); scale != 0) {
        // If the focus went at scale 1 and a scene then sets 0.5, the 0.5 is kept for the return
        // and the clock goes back to 0.
        timeScaleBefore_ = scale;
        engine::Time::SetTimeScale(0);
    }
    if (!engine::AudioListener::pause) {
        // A cleared flag here means the game turned its sound on during the pause, so it should be
        // heard once the focus returns.
        soundPausedBefore_ = false;
        engine::AudioListener::pause = true;
    }
}

void FocusPause::Inspect(engine::Inspector& in) const {
    in.Field("paused", paused_);
    in.Field("timeScaleBefore", timeScaleBefore_);
}

} // namespace app
