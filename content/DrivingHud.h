// DrivingHud: what the lesson and the parking HUDs share, laid out in one place so that the same
// control sits in the same spot and means the same thing in both: the top bar (pause, coins, clock,
// objective), the speed dial with the limit sign, the small map, the rule toast, the engine start,
// the steering at the bottom left, the pedals at the bottom right and the column of round toggles at
// the right edge. Everything keeps to the screen's edges and the safe margin, so the view of the road
// stays clear.
#pragma once

#include "engine/Math.h"

#include <string>

namespace engine {
class Button;
class Entity;
class Image;
class Text;
class World;
} // namespace engine

class MiniMap;
class RuleToast;
class SpeedDial;

namespace content::hud {

// The rows of the toggle column, top to bottom (anchored at the top right corner).
enum class Row { Camera, Lights, LeftIndicator, RightIndicator, Wipers, SeatBelt, Extra };
// Where a row's toggle sits from the top right corner.
engine::Vector2 ToggleAt(Row row);

// The round pause button at the top left corner.
engine::Button* PauseButton(engine::World& w, const std::string& name, engine::Entity* parent);
// The top bar's pills, each named `name` with its text child `textName`; they return the text.
engine::Text* CoinsPill(engine::World& w, engine::Entity* hud, const std::string& name,
                        const std::string& textName);
engine::Text* ClockPill(engine::World& w, engine::Entity* hud);
engine::Text* ObjectivePill(engine::World& w, engine::Entity* hud, const std::string& textName,
                            const std::string& text);
// The speed dial at the bottom centre; its digits are the text `textName`. A limit sign's text, when
// the level has one, turns the ring red over the limit.
SpeedDial* Dial(engine::World& w, engine::Entity* hud, const std::string& textName);
// The speed-limit sign beside the dial; returns its digits' text, named `textName`.
engine::Text* LimitSign(engine::World& w, engine::Entity* hud, const std::string& textName);
// The small map under the pause button.
MiniMap* Map(engine::World& w, engine::Entity* hud);
// The rule toast at the top centre, showing what the game's pop-up picture `source` says.
RuleToast* Toast(engine::World& w, engine::Entity* parent, engine::Image* source, engine::Text* sourceText,
                 engine::Color follow, engine::Color violate);
// The big round engine start beside the pedals: child 0 "Idle" (a power icon over `label`), child 1
// "Started" (hidden; a green face with "STARTED").
engine::Button* EngineStart(engine::World& w, const std::string& name, engine::Entity* parent,
                            const std::string& label, engine::Vector2 anchor, engine::Vector2 position);
// Where the engine start sits from the bottom right corner.
engine::Vector2 EngineStartAt();
// The horn, held to sound, above the steering.
engine::Button* Horn(engine::World& w, engine::Entity* parent);

// The steering: the wheel (turned by a drag) or the two arrows, at the bottom left.
engine::Entity* Wheel(engine::World& w, const std::string& name, engine::Entity* parent);
engine::Vector2 SteerArrowAt(bool right);
constexpr float kSteerArrow = 116;
// A pedal's look on the entity e (already placed): a dark plate with the pedal drawn big on it and
// its word small along the bottom.
void PedalLook(engine::World& w, engine::Entity* e, const std::string& word, const std::string& icon,
               bool pressable);
// Where the pedals sit from the bottom right corner, and their sizes.
enum class Pedal { Throttle, Brake, Handbrake };
engine::Vector2 PedalAt(Pedal p);
engine::Vector2 PedalSize(Pedal p);

} // namespace content::hud
