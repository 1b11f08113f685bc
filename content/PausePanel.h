// PausePanel: the one pause panel of the lessons and the parking levels — resume, home and replay,
// the steering and quality choices, music and sound — on a card with a header.
#pragma once

#include "content/Ui.h"

#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/ui/Image.h"

#include <string>

namespace content {

// Fills the pause fields (`pausePanel`, `p_resumeBtn`, `p_homeBtn`, `p_replyBtn`, `p_steering`, `p_arrow`,
// `p_gyro`, the three qualities, `p_musicOn`, `p_soundOn`) of a mode's HUD controller. The
// controls are the panel's own children, so their paths are the same in both modes.
template <class HudUi>
engine::Entity* BuildPausePanel(engine::World& w, engine::Entity* hud, HudUi* u,
                                const std::string& replayLabel) {
    using engine::Vector2;
    engine::Entity* pause = ui::Panel(w, "pausePanel", hud, false, ui::palette::kScrim);
    u->pausePanel = pause;
    ui::Box(w, "card", pause, true, {1040, 600});
    ui::Label(w, "title", pause, "Paused", kCentre, {0, 245}, {600, 60}, ui::palette::kTitle);
    const Vector2 choice{200, 64};
    ui::Label(w, "controlsLabel", pause, "Steering", kCentre, {-400, 130}, {200, 50}, ui::palette::kBody);
    u->p_steering = ui::Button(w, "p_steering", pause, "Wheel", kCentre, {-170, 130}, choice);
    u->p_arrow = ui::Button(w, "p_arrow", pause, "Arrows", kCentre, {50, 130}, choice);
    u->p_gyro = ui::Button(w, "p_gyro", pause, "Tilt", kCentre, {270, 130}, choice);
    ui::Label(w, "qualityLabel", pause, "Quality", kCentre, {-400, 30}, {200, 50}, ui::palette::kBody);
    u->p_lowQualtiy = ui::Button(w, "p_lowQualtiy", pause, "Low", kCentre, {-170, 30}, choice);
    u->p_MediumQualtiy = ui::Button(w, "p_MediumQualtiy", pause, "Medium", kCentre, {50, 30}, choice);
    u->p_HighQualtiy = ui::Button(w, "p_HighQualtiy", pause, "High", kCentre, {270, 30}, choice);
    ui::Label(w, "musicLabel", pause, "Music", kCentre, {-300, -80}, {160, 50}, ui::palette::kBody);
    u->p_musicOn = ui::Toggle(w, "p_musicOn", pause, kCentre, {-150, -80});
    ui::Label(w, "soundLabel", pause, "Sound", kCentre, {60, -80}, {160, 50}, ui::palette::kBody);
    u->p_soundOn = ui::Toggle(w, "p_soundOn", pause, kCentre, {210, -80});
    u->p_homeBtn = ui::Button(w, "p_homeBtn", pause, "Home", kCentre, {-260, -210});
    u->p_replyBtn = ui::Button(w, "p_replyBtn", pause, replayLabel, kCentre, {0, -210});
    u->p_resumeBtn = ui::Style(ui::Button(w, "p_resumeBtn", pause, "Resume", kCentre, {260, -210}),
                               ui::ButtonKind::Primary);
    return pause;
}

} // namespace content
