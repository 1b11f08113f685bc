// The UI kit's bars and cards for the scene builders: progress bars, sliders, level tiles with their
// number, stars and lock, and mode cards with their name, icon, progress and lock.
#pragma once

#include "content/Ui.h"

namespace engine {
class Slider;
}

namespace content::ui {

// A progress bar: a dark rounded track with a rounded fill growing from its left end (the returned
// image; set its fillAmount, 0..1). It lets the pointer through.
engine::Image* ProgressBar(engine::World& w, const std::string& name, engine::Entity* parent,
                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                           engine::Color fill = palette::kSuccess);

// A slider the finger drags along: a dark track, the part up to the value in blue and a white knob.
engine::Slider* SliderBar(engine::World& w, const std::string& name, engine::Entity* parent,
                          engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size = {360, 44});

// A level tile's side on the reference canvas.
constexpr float kLevelTile = 180;

// The stars a tile shows: `earned` of the three in gold, the rest dim.
void SetStars(engine::Entity* tile, int earned);

// A level tile, a pressable button named by its zero-based level index: the level's number in the
// middle, three stars along the top (none earned until SetStars says so), its state word along the
// bottom and, as badges on its corners, the tick of a level done, the lock of one still shut and the
// play mark of the one to play; a rounded shade covers it while locked.
// The level screen reads the children by index (levelselect/LevelManager.h):
//   career   0 number, 1 lock cover, 2 status (0 tick, 1 lock, 2 play mark, 3 state word),
//            3 highlight (its child 0 has an animator), 4 stars
//   parking  0 lock cover, 1 shine, 2 status, 3 highlight, 4 caption "Level", 5 number, 6 badge, 7 stars
engine::Button* LevelTile(engine::World& w, engine::Entity* parent, int index, bool career,
                          engine::Vector2 anchor, engine::Vector2 position);

// Makes a results row of star images (the children of `stars`) fill in turn when the row is shown: a
// dim star keeps each place and the star controller lights the gold one over it, `earned` of them
// 0.15 s apart.
void FillStarsInTurn(engine::World& w, engine::Entity* stars, int earned);

// The parts of a mode card that every card has: a panel face with its rim, the mode's name along the
// top, its icon on a round badge, and at the bottom a bar of the levels open (the returned image) under
// the level count. The card's state word, marks and lock cover are the level screen's and go in
// between (see LevelMenuScene.cpp), so the builder adds them in the order that screen reads them.
engine::Button* ModeCardFace(engine::World& w, const std::string& name, engine::Entity* parent,
                             engine::Vector2 position, engine::Vector2 size = {340, 400});
void ModeCardTitle(engine::World& w, engine::Entity* card, const std::string& words);
engine::Entity* ModeCardIcon(engine::World& w, engine::Entity* card, const std::string& icon,
                             engine::Color ink);
engine::Image* ModeCardProgress(engine::World& w, engine::Entity* card);

} // namespace content::ui
