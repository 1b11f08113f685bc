// Widget helpers for the scene builders: every widget is laid out by anchors on the 1280 x 720
// reference canvas and named after the field that holds it.
#pragma once

#include "engine/Math.h"

#include <string>

namespace engine {
class Button;
class Entity;
class Image;
class RectTransform;
class Text;
class World;
} // namespace engine

class ButtonHandler;

namespace content {

// Anchor points on a parent's rectangle, for ui::Place.
inline constexpr engine::Vector2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vector2 kTop{0.5f, 1};
inline constexpr engine::Vector2 kBottom{0.5f, 0};
inline constexpr engine::Vector2 kRight{1, 0.5f};
inline constexpr engine::Vector2 kTopLeft{0, 1};
inline constexpr engine::Vector2 kTopRight{1, 1};
inline constexpr engine::Vector2 kBottomLeft{0, 0};
inline constexpr engine::Vector2 kBottomRight{1, 0};

} // namespace content

namespace content::ui {

// The reference canvas every layout is made for (16:9 landscape).
constexpr float kCanvasWidth = 1280;
constexpr float kCanvasHeight = 720;

// Places e at `position` from the anchor point `anchor` of its parent, `size` large.
engine::RectTransform* Place(engine::Entity* e, engine::Vector2 anchor, engine::Vector2 position,
                             engine::Vector2 size);
// Stretches e over its whole parent.
engine::RectTransform* Fill(engine::Entity* e);

// A screen-space canvas scaled from the reference size.
engine::Entity* MakeCanvas(engine::World& w, const std::string& name = "Canvas");
// A full-screen panel with a tinted backdrop.
engine::Entity* Panel(engine::World& w, const std::string& name, engine::Entity* parent, bool active,
                      engine::Color tint = engine::Color(0, 0, 0, 0.75f));
// A plain group with no look of its own, over its whole parent.
engine::Entity* Group(engine::World& w, const std::string& name, engine::Entity* parent, bool active = true);
// A centred box panel of the given size.
engine::Entity* Box(engine::World& w, const std::string& name, engine::Entity* parent, bool active,
                    engine::Vector2 size, engine::Vector2 position = {0, 0});
engine::Text* Label(engine::World& w, const std::string& name, engine::Entity* parent,
                    const std::string& value, engine::Vector2 anchor, engine::Vector2 position,
                    engine::Vector2 size, int fontSize = 28);
engine::Image* Picture(engine::World& w, const std::string& name, engine::Entity* parent,
                       const std::string& sprite, engine::Vector2 anchor, engine::Vector2 position,
                       engine::Vector2 size);
// A button with an image and a "Label" text child.
engine::Button* Button(engine::World& w, const std::string& name, engine::Entity* parent,
                       const std::string& label, engine::Vector2 anchor, engine::Vector2 position,
                       engine::Vector2 size = {220, 70});
// A toggle button: child 0 "On" is the on look, child 1 "Off" the off look.
engine::Button* Toggle(engine::World& w, const std::string& name, engine::Entity* parent,
                       engine::Vector2 anchor, engine::Vector2 position);
// A choice of a button group: child 0 "Mark" (the selection mark), child 1 "Label".
engine::Button* Choice(engine::World& w, const std::string& name, const std::string& label,
                       ButtonHandler* group, engine::Vector2 position);

} // namespace content::ui
