// Widget helpers for the scene builders: every widget is laid out by anchors on the 1280 x 720
// reference canvas and named after the field that holds it.
#pragma once

#include "engine/Math.h"
#include "engine/ui/Palette.h"

#include <string>
#include <vector>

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

// The interface palette and sizes (engine/ui/Palette.h, which the window draws with too).
namespace palette = engine::palette;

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
// An opaque card for a pop-up's contents: the screen under the pop-up's dim backdrop still reads
// through the dim, and its words would run under the pop-up's own.
engine::Entity* Card(engine::World& w, const std::string& name, engine::Entity* parent, engine::Vector2 size,
                     engine::Vector2 position = {0, 0});
engine::Text* Label(engine::World& w, const std::string& name, engine::Entity* parent,
                    const std::string& value, engine::Vector2 anchor, engine::Vector2 position,
                    engine::Vector2 size, int fontSize = 28);
engine::Image* Picture(engine::World& w, const std::string& name, engine::Entity* parent,
                       const std::string& sprite, engine::Vector2 anchor, engine::Vector2 position,
                       engine::Vector2 size);
// An icon alone (an icon word of the sprite's name, or one of our glyphs), in `ink`; it lets the
// pointer through to what it sits on.
engine::Image* Icon(engine::World& w, const std::string& name, engine::Entity* parent,
                    const std::string& sprite, engine::Vector2 anchor, engine::Vector2 position, float size,
                    engine::Color ink = palette::kText);
// A button with an image and a "Label" text child, in the colour of the kind its label reads as.
engine::Button* Button(engine::World& w, const std::string& name, engine::Entity* parent,
                       const std::string& label, engine::Vector2 anchor, engine::Vector2 position,
                       engine::Vector2 size = {220, 70});
// A button that shows an icon (a sprite whose name has an icon word) on a secondary face: alone, or
// over a small word along the bottom ("Label"), with the icon as child "Icon".
engine::Button* IconButton(engine::World& w, const std::string& name, engine::Entity* parent,
                           const std::string& sprite, engine::Vector2 anchor, engine::Vector2 position,
                           engine::Vector2 size = {palette::kIconButton, palette::kIconButton},
                           const std::string& word = {});
// The coin counter's pill: a rimmed pill with a gold coin at its left end; the amount's text goes
// on it, right of the coin (`size` high: the coin takes size.y - 16 of its width).
engine::Entity* CoinPill(engine::World& w, const std::string& name, engine::Entity* parent,
                         engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
// A toggle button: child 0 "On" is the on look, child 1 "Off" the off look.
engine::Button* Toggle(engine::World& w, const std::string& name, engine::Entity* parent,
                       engine::Vector2 anchor, engine::Vector2 position);
// A choice of a button group: child 0 "Mark" (the selection mark), child 1 "Label".
engine::Button* Choice(engine::World& w, const std::string& name, const std::string& label,
                       ButtonHandler* group, engine::Vector2 position);

// What a button does, which gives it its colour: the screen's main action (amber), other actions
// (blue), closing or refusing (red), confirming what is kept or owned (green).
enum class ButtonKind { Primary, Secondary, Danger, Success };
// The kind a label reads as: "Play", "Claim", "OK"... are main actions, "Close", "Exit", "No" close.
ButtonKind KindOfLabel(const std::string& label);
// Gives a button the face of its kind and its label the ink that reads on that face.
engine::Button* Style(engine::Button* button, ButtonKind kind);

// Four bars just inside the parent's edge, `thickness` wide: a ring that leaves the middle free for
// whatever the parent shows there. The bars let the pointer through.
engine::Entity* Ring(engine::World& w, const std::string& name, engine::Entity* parent, engine::Color color,
                     float thickness, bool active);
// A cabin toggle whose looks the controller and the car switch by index: child 0 "Hint" (a gold ring
// asking for a tap), child 1 "Icon" (the label), child 2 `onName` (a lit ring and a lamp under the
// label). Neither look lies over the label: it keeps clear of the edge and of the lamp.
engine::Button* LampButton(engine::World& w, const std::string& name, engine::Entity* parent,
                           const std::string& label, engine::Vector2 anchor, engine::Vector2 position,
                           engine::Vector2 size, engine::Color face, const std::string& onName = "On",
                           const std::string& icon = {});

// A round toggle of the driving screens, palette::kIconButton across: an icon on a dark round face
// that sinks when pressed. Its children, which the controllers switch by index: 0 "Hint" (a gold
// ring round the face asking for a tap), 1 "Icon" (the icon in white), 2 `onName` (the lit look: a
// green ring on the face's rim and the icon lit green over its own). Switched off, the icon dims.
engine::Button* RoundToggle(engine::World& w, const std::string& name, engine::Entity* parent,
                            const std::string& icon, engine::Vector2 anchor, engine::Vector2 position,
                            const std::string& onName = "On");
// The same toggle with two looks only, as the hazard lights want: 0 "Off" (the icon in white), 1 "On"
// (lit).
engine::Button* RoundSwitch(engine::World& w, const std::string& name, engine::Entity* parent,
                            const std::string& icon, engine::Vector2 anchor, engine::Vector2 position);

// Marks for the screen audit, which cannot tell from a button what its press does, by paths below
// `root` (hidden widgets too). A path that leads nowhere is an error, so a renamed widget cannot
// silently lose its mark.
// Controls that take the player off the panel they are on: close it, or leave the screen.
void MarkExits(engine::Entity* root, const std::vector<std::string>& paths);
// Panels that go by themselves: loading covers, pop-ups on a timer.
void MarkTransient(engine::Entity* root, const std::vector<std::string>& paths);
// Notices that must show over whatever is open.
void MarkNotices(engine::Entity* root, const std::vector<std::string>& paths);

} // namespace content::ui
