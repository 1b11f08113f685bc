// The UI kit as the window draws it: each kind of button in its normal, pressed and switched-off
// looks, panels with their rim, toggles lit when on, coins and stars in gold, level tiles, mode
// cards, progress bars and sliders; every label measured from the pixels for contrast against the
// face it sits on.
#include "backends/sdl_gl/DesktopFixture.h"

#include "content/Ui.h"
#include "content/UiCards.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenAudit.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using engine::Color;
using engine::Entity;
using engine::Rect;
using engine::Vector2;
using testsupport::Near;
namespace ui = content::ui;
namespace palette = engine::palette;

namespace {

class UiKit : public testsupport::DesktopFixture {
protected:
    static Rect RectOf(Entity* e) {
        return engine::RectTransform::ScreenRectOf(e, {float(kWidth), float(kHeight)});
    }

    // The colour most pixels of r show (quantised), which is the face a label sits on.
    static Color Dominant(const sdl_gl::Pixels& p, const Rect& r) {
        std::map<int, int> votes;
        std::map<int, Color> colour;
        for (int y = int(r.y); y < int(r.yMax()); ++y)
            for (int x = int(r.x); x < int(r.xMax()); ++x) {
                const Color c = p.AtScreen(x, y);
                const int key = int(c.r * 31) * 1024 + int(c.g * 31) * 32 + int(c.b * 31);
                ++votes[key];
                colour[key] = c;
            }
        auto best = std::max_element(votes.begin(), votes.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
        return colour[best->first];
    }

    // The contrast of a label as drawn: its face's colour against the pixel of the label's box that
    // stands out most from it (a stroke's core, fully inked).
    static float MeasuredContrast(const sdl_gl::Pixels& p, const Rect& r) {
        const Color face = Dominant(p, r);
        float best = 1;
        for (int y = int(r.y); y < int(r.yMax()); ++y)
            for (int x = int(r.x); x < int(r.xMax()); ++x)
                best = std::max(best, engine::ContrastRatio(p.AtScreen(x, y), face));
        return best;
    }

    // The middle part of a label's box, where its words are.
    static Rect Words(Entity* button) {
        Rect r = RectOf(button);
        return Rect(r.x + r.width * 0.15f, r.y + r.height * 0.25f, r.width * 0.7f, r.height * 0.55f);
    }

    // A spot of a button's face clear of its label.
    static Vector2 FaceSpot(Entity* button) {
        const Rect r = RectOf(button);
        return {r.x + 18, r.center().y};
    }

    void BuildKit() {
        Build([](engine::World& w) {
            Entity* canvas = ui::MakeCanvas(w);
            ui::Panel(w, "backdrop", canvas, true, palette::kBackdrop);
            Entity* box = ui::Box(w, "box", canvas, true, {1180, 620});
            const char* labels[] = {"Play", "Settings", "Close", "Owned"};
            for (int i = 0; i < 4; ++i) {
                const float x = -420.0f + 280.0f * float(i);
                engine::Button* normal = ui::Button(w, std::string("normal") + labels[i], box, labels[i],
                                                    content::kCentre, {x, 180});
                engine::Button* pressed = ui::Button(w, std::string("pressed") + labels[i], box, labels[i],
                                                     content::kCentre, {x, 60});
                engine::Button* off =
                    ui::Button(w, std::string("off") + labels[i], box, labels[i], content::kCentre, {x, -60});
                if (i == 3)
                    for (engine::Button* b : {normal, pressed, off})
                        ui::Style(b, ui::ButtonKind::Success);
                off->interactable = false;
            }
            ui::Picture(w, "coin", box, "UI/coin", content::kCentre, {-420, -200}, {64, 64});
            ui::Picture(w, "star", box, "star", content::kCentre, {-320, -200}, {64, 64});
            engine::Button* on = ui::LampButton(w, "lampOn", box, "Belt", content::kCentre, {-120, -200},
                                                {120, 90}, palette::kSecondaryFace);
            on->entity()->GetChild(2)->SetActive(true);
            ui::LampButton(w, "lampOff", box, "Belt", content::kCentre, {40, -200}, {120, 90},
                           palette::kSecondaryFace);
        });
    }
};

TEST_F(UiKit, ButtonsOfEachKindLookPressedAndSwitchedOffAndTheirLabelsRead) {
    BuildKit();
    const char* labels[] = {"Play", "Settings", "Close", "Owned"};
    const Color faces[] = {palette::kPrimary, palette::kSecondaryFace, palette::kDanger, palette::kSuccess};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(labels[i]);
        const std::string pressedPath = std::string("Canvas/box/pressed") + labels[i];
        ASSERT_TRUE(Press(pressedPath));
        sdl_gl::Pixels p = Shot(std::string("kit_buttons_") + labels[i]);
        Entity* normal = Get(std::string("Canvas/box/normal") + labels[i]);
        Entity* pressed = Get(pressedPath);
        Entity* off = Get(std::string("Canvas/box/off") + labels[i]);

        const Vector2 n = FaceSpot(normal), d = FaceSpot(pressed), o = FaceSpot(off);
        const Color normalFace = p.AtScreen(int(n.x), int(n.y));
        const Color pressedFace = p.AtScreen(int(d.x), int(d.y));
        const Color offFace = p.AtScreen(int(o.x), int(o.y));
        EXPECT_TRUE(Near(normalFace, faces[i], 0.05f)) << testing::PrintToString(normalFace);
        EXPECT_LT(pressedFace.r + pressedFace.g + pressedFace.b,
                  0.9f * (normalFace.r + normalFace.g + normalFace.b))
            << "a press darkens the face";
        EXPECT_FALSE(Near(offFace, normalFace, 0.1f)) << "switched off is faded";

        // A raised button shows its darker edge along the bottom; a pressed one has sunk onto it.
        const Rect nr = RectOf(normal), dr = RectOf(pressed);
        const Color normalBottom = p.AtScreen(int(nr.center().x + 60), int(nr.y + 1));
        const Color pressedBottom = p.AtScreen(int(dr.center().x + 60), int(dr.y + 1));
        EXPECT_LT(normalBottom.r + normalBottom.g + normalBottom.b,
                  0.8f * (normalFace.r + normalFace.g + normalFace.b))
            << "the edge is darker than the face";
        EXPECT_TRUE(Near(pressedBottom, pressedFace, 0.05f)) << "the pressed face reaches the bottom";
        // Under the button the soft shadow darkens the panel a little.
        const Color below = p.AtScreen(int(nr.center().x), int(nr.y - 3));
        const Color panel = p.AtScreen(int(nr.center().x), int(nr.y - 40));
        EXPECT_LT(below.r + below.g + below.b, panel.r + panel.g + panel.b - 0.02f) << "a shadow";

        for (Entity* b : {normal, pressed, off})
            EXPECT_GE(MeasuredContrast(p, Words(b)), 4.5f) << b->name;
        Release(pressedPath);
    }
}

TEST_F(UiKit, PanelsHaveARimCoinsAndStarsAreGoldAndALitToggleKeepsItsLabelClear) {
    BuildKit();
    sdl_gl::Pixels p = Shot("kit_panel_coin_star_toggle");
    // The panel: its rim on the edge, its face inside.
    const Rect box = RectOf(Get("Canvas/box"));
    const Color rim = p.AtScreen(int(box.center().x), int(box.yMax() - 1));
    const Color face = p.AtScreen(int(box.center().x), int(box.yMax() - 12));
    EXPECT_TRUE(Near(rim, palette::kPanelRim, 0.05f)) << testing::PrintToString(rim);
    EXPECT_FALSE(Near(face, palette::kPanelRim, 0.03f));

    // A coin is a gold disc with a darker rim; a star is gold at its middle and empty at its corners.
    const Rect coin = RectOf(Get("Canvas/box/coin"));
    EXPECT_TRUE(Near(p.AtScreen(int(coin.center().x + 12), int(coin.center().y)), palette::kGold, 0.06f));
    EXPECT_TRUE(Near(p.AtScreen(int(coin.center().x + 29), int(coin.center().y)), palette::kGoldRim, 0.08f));
    EXPECT_FALSE(Near(p.AtScreen(int(coin.x + 2), int(coin.y + 2)), palette::kGold, 0.2f)) << "round";
    const Rect star = RectOf(Get("Canvas/box/star"));
    EXPECT_TRUE(Near(p.AtScreen(int(star.center().x), int(star.center().y)), palette::kGold, 0.06f));
    EXPECT_FALSE(Near(p.AtScreen(int(star.x + 3), int(star.y + 3)), palette::kGold, 0.2f)) << "pointed";

    // The toggle that is on shows a green ring and lamp; the one that is off shows neither; both
    // labels read against their face.
    Entity* on = Get("Canvas/box/lampOn");
    Entity* off = Get("Canvas/box/lampOff");
    const Rect onRect = RectOf(on), offRect = RectOf(off);
    const int litX = int(onRect.center().x), litY = int(onRect.yMax() - 3);
    EXPECT_TRUE(Near(p.AtScreen(litX, litY), palette::kSuccess, 0.06f)) << "a lit ring";
    EXPECT_FALSE(Near(p.AtScreen(int(offRect.center().x), litY), palette::kSuccess, 0.2f));
    for (Entity* t : {on, off}) {
        const Rect label = RectOf(t->Find("Icon/Label"));
        EXPECT_GE(MeasuredContrast(p, label), 4.5f) << t->name;
    }
}

// The driving screens' round toggle in its four looks: off, on (a lit ring and a lit icon), held down
// and switched off. Each looks different, and its icon reads against its face in every one.
TEST_F(UiKit, RoundTogglesLookOffOnPressedAndSwitchedOffAndTheirIconsRead) {
    Build([](engine::World& w) {
        Entity* canvas = ui::MakeCanvas(w);
        ui::Panel(w, "backdrop", canvas, true, palette::kBackdrop);
        const char* names[] = {"off", "on", "pressed", "disabled"};
        for (int i = 0; i < 4; ++i) {
            engine::Button* b = ui::RoundToggle(w, names[i], canvas, "lights", content::kCentre,
                                                {-240.0f + 160.0f * float(i), 0});
            if (i == 1) b->entity()->GetChild(2)->SetActive(true);
            if (i == 3) b->interactable = false;
        }
    });
    ASSERT_TRUE(Press("Canvas/pressed"));
    Frames(1);
    sdl_gl::Pixels p = Shot("kit_round_toggles");
    struct Seen {
        Color face, rim;
        float iconBrightest = 0;
        bool iconGreen = false;
    };
    std::map<std::string, Seen> seen;
    for (const char* name : {"off", "on", "pressed", "disabled"}) {
        SCOPED_TRACE(name);
        Entity* t = Get(std::string("Canvas/") + name);
        const Rect r = RectOf(t);
        Seen& s = seen[name];
        // A spot of the face left of the icon, and one on the rim at the top.
        s.face = p.AtScreen(int(r.x + 10), int(r.center().y));
        s.rim = p.AtScreen(int(r.center().x), int(r.yMax() - 2));
        const Rect icon = RectOf(t->Find("Icon/Glyph"));
        for (int y = int(icon.y); y < int(icon.yMax()); ++y)
            for (int x = int(icon.x); x < int(icon.xMax()); ++x) {
                const Color c = p.AtScreen(x, y);
                s.iconBrightest = std::max(s.iconBrightest, c.r + c.g + c.b);
                s.iconGreen = s.iconGreen || Near(c, palette::kSuccess, 0.06f);
            }
        EXPECT_GE(MeasuredContrast(p, icon), 4.5f) << "the icon reads on its face";
        // Round: the box's corner shows what lies behind.
        EXPECT_TRUE(Near(p.AtScreen(int(r.x + 2), int(r.yMax() - 3)), palette::kBackdrop, 0.05f));
    }
    const Seen &off = seen["off"], &on = seen["on"], &pressed = seen["pressed"], &disabled = seen["disabled"];
    EXPECT_TRUE(Near(on.rim, palette::kSuccess, 0.08f)) << "a lit ring: " << testing::PrintToString(on.rim);
    EXPECT_FALSE(Near(off.rim, palette::kSuccess, 0.2f));
    EXPECT_TRUE(on.iconGreen) << "a lit icon";
    EXPECT_FALSE(off.iconGreen);
    EXPECT_TRUE(Near(on.face, off.face, 0.03f)) << "no block over the face when on";
    EXPECT_LT(pressed.face.r + pressed.face.g + pressed.face.b, 0.9f * (off.face.r + off.face.g + off.face.b))
        << "a press darkens the face";
    EXPECT_LT(disabled.iconBrightest, off.iconBrightest - 0.3f) << "switched off, the icon dims";
    Release("Canvas/pressed");
}

// Level tiles as the grids show them: one to play (two stars earned), the same pressed, and one
// locked behind its shade and lock; a slider as it rests, held and switched off.
TEST_F(UiKit, LevelTilesShowTheirNumberStarsAndLockAndASliderItsStates) {
    Build([](engine::World& w) {
        Entity* canvas = ui::MakeCanvas(w);
        ui::Panel(w, "backdrop", canvas, true, palette::kBackdrop);
        Entity* grid = ui::Group(w, "grid", canvas);
        for (int i = 0; i < 3; ++i) {
            engine::Button* tile =
                ui::LevelTile(w, grid, i, true, content::kCentre, {-300.0f + 260.0f * float(i), 140});
            Entity* status = tile->entity()->Find("status");
            if (i < 2) {
                ui::SetStars(tile->entity(), 2);
                status->GetChild(2)->SetActive(true); // the play mark
                status->GetChild(3)->GetComponent<engine::Text>()->text = "Level " + std::to_string(i + 1);
            } else {
                tile->interactable = false;
                status->GetChild(1)->SetActive(true); // the lock
                status->GetChild(3)->GetComponent<engine::Text>()->text = "Locked";
            }
        }
        // The lock cover shows only on the locked tile.
        grid->GetChild(0)->Find("lockCover")->SetActive(false);
        grid->GetChild(1)->Find("lockCover")->SetActive(false);
        for (int i = 0; i < 3; ++i) {
            engine::Slider* s = ui::SliderBar(w, "slider" + std::to_string(i), canvas, content::kCentre,
                                              {-400.0f + 400.0f * float(i), -180});
            s->SetValue(0.5f);
            if (i == 2) s->interactable = false;
        }
    });
    ASSERT_TRUE(Press("Canvas/grid/1"));
    ASSERT_TRUE(Press("Canvas/slider1"));
    sdl_gl::Pixels p = Shot("kit_level_tiles_sliders");
    Entity* open = Get("Canvas/grid/0");
    Entity* pressed = Get("Canvas/grid/1");
    Entity* locked = Get("Canvas/grid/2");
    const Color openFace = p.AtScreen(int(RectOf(open).x + 12), int(RectOf(open).center().y));
    const Color pressedFace = p.AtScreen(int(RectOf(pressed).x + 12), int(RectOf(pressed).center().y));
    const Color lockedFace = p.AtScreen(int(RectOf(locked).x + 12), int(RectOf(locked).center().y));
    EXPECT_TRUE(Near(openFace, palette::kSecondaryFace, 0.05f)) << testing::PrintToString(openFace);
    EXPECT_LT(pressedFace.r + pressedFace.g + pressedFace.b, 0.9f * (openFace.r + openFace.g + openFace.b))
        << "a press darkens the tile";
    EXPECT_LT(lockedFace.r + lockedFace.g + lockedFace.b, 0.6f * (openFace.r + openFace.g + openFace.b))
        << "a locked tile lies under its shade";

    // Stars: the first two gold, the third dim; on the locked tile none.
    auto starMiddle = [&](Entity* tile, int i) {
        const Rect r = RectOf(tile->Find("stars")->GetChild(i));
        return p.AtScreen(int(r.center().x), int(r.center().y));
    };
    EXPECT_TRUE(Near(starMiddle(open, 0), palette::kGold, 0.06f));
    EXPECT_TRUE(Near(starMiddle(open, 1), palette::kGold, 0.06f));
    EXPECT_FALSE(Near(starMiddle(open, 2), palette::kGold, 0.25f)) << "not earned";
    EXPECT_FALSE(Near(starMiddle(locked, 0), palette::kGold, 0.25f));
    // The lock badge: white strokes in its corner of the locked tile, none in the open tile's.
    auto inked = [&](Entity* badge) {
        const Rect r = RectOf(badge);
        int n = 0;
        for (int y = int(r.y); y < int(r.yMax()); ++y)
            for (int x = int(r.x); x < int(r.xMax()); ++x)
                if (Near(p.AtScreen(x, y), palette::kText, 0.1f)) ++n;
        return n;
    };
    EXPECT_GT(inked(locked->Find("status/lockIcon")), 60) << "a lock";
    EXPECT_LT(inked(open->Find("status/lockIcon")), 5) << "no lock on an open tile";

    // The number and the state word read on the open and the pressed tile.
    for (Entity* tile : {open, pressed}) {
        EXPECT_GE(MeasuredContrast(p, RectOf(tile->Find("frame"))), 4.5f) << tile->name;
        EXPECT_GE(MeasuredContrast(p, RectOf(tile->Find("status/statusText"))), 4.5f) << tile->name;
    }
    EXPECT_GE(MeasuredContrast(p, RectOf(locked->Find("status/statusText"))), 4.5f) << "Locked reads";

    // Sliders: the knob in the middle, white at rest, darker held, faded when switched off; blue
    // to its left, the dark groove to its right.
    auto at = [&](const char* path, float fx) {
        const Rect r = RectOf(Get(path));
        return p.AtScreen(int(r.x + r.width * fx), int(r.center().y));
    };
    const Color knob = at("Canvas/slider0", 0.5f), held = at("Canvas/slider1", 0.5f),
                off = at("Canvas/slider2", 0.5f);
    EXPECT_TRUE(Near(knob, Color(0.97f, 0.97f, 0.97f, 1), 0.05f)) << testing::PrintToString(knob);
    EXPECT_LT(held.r + held.g + held.b, 0.92f * (knob.r + knob.g + knob.b)) << "held, the knob darkens";
    EXPECT_FALSE(Near(off, knob, 0.1f)) << "switched off, it fades";
    EXPECT_TRUE(Near(at("Canvas/slider0", 0.2f), palette::kSecondary, 0.08f)) << "the part up to the value";
    EXPECT_FALSE(Near(at("Canvas/slider0", 0.8f), palette::kSecondary, 0.2f)) << "the groove after it";
    Release("Canvas/slider1");
    Release("Canvas/grid/1");
}

// Mode cards: one open with half its levels, one locked; each names its mode readably, its bar
// shows the share open, and the locked one shows its lock over the icon.
TEST_F(UiKit, ModeCardsNameTheirModeShowTheirProgressAndTheirLock) {
    Build([](engine::World& w) {
        Entity* canvas = ui::MakeCanvas(w);
        ui::Panel(w, "backdrop", canvas, true, palette::kBackdrop);
        for (int i = 0; i < 2; ++i) {
            engine::Button* card =
                ui::ModeCardFace(w, i == 0 ? "open" : "locked", canvas, {i == 0 ? -220.0f : 220.0f, 0});
            ui::ModeCardTitle(w, card->entity(), i == 0 ? "Learning Mode" : "Ease Parking");
            ui::ModeCardIcon(w, card->entity(), i == 0 ? "steering" : "parking", palette::kText);
            ui::ModeCardProgress(w, card->entity())->fillAmount = i == 0 ? 0.5f : 0;
            if (i == 1) {
                Entity* cover = w.CreateEntity("lockCover", card->entity());
                ui::Place(cover, content::kCentre, {0, 50}, {156, 156});
                auto* shade = cover->AddComponent<engine::Image>();
                shade->sprite = "circle";
                shade->color = Color(0.04f, 0.06f, 0.1f, 0.92f);
                ui::Icon(w, "lock", cover, "lock", content::kCentre, {0, 0}, 56, palette::kLocked);
                card->interactable = false;
            }
        }
    });
    sdl_gl::Pixels p = Shot("kit_mode_cards");
    for (const char* card : {"Canvas/open", "Canvas/locked"})
        EXPECT_GE(MeasuredContrast(p, RectOf(Get(std::string(card) + "/title"))), 4.5f) << card;
    const Rect bar = RectOf(Get("Canvas/open/progress"));
    EXPECT_TRUE(
        Near(p.AtScreen(int(bar.x + bar.width * 0.25f), int(bar.center().y)), palette::kSuccess, 0.06f))
        << "half the bar filled";
    EXPECT_FALSE(
        Near(p.AtScreen(int(bar.x + bar.width * 0.75f), int(bar.center().y)), palette::kSuccess, 0.2f));
    const Rect empty = RectOf(Get("Canvas/locked/progress"));
    EXPECT_FALSE(
        Near(p.AtScreen(int(empty.x + empty.width * 0.25f), int(empty.center().y)), palette::kSuccess, 0.2f));
    // The open card's icon sits on a blue badge; the locked one's badge is dark under its cover.
    const Rect openIcon = RectOf(Get("Canvas/open/icon")), lockedIcon = RectOf(Get("Canvas/locked/icon"));
    const Color openBadge = p.AtScreen(int(openIcon.x + 8), int(openIcon.center().y));
    const Color lockedBadge = p.AtScreen(int(lockedIcon.x + 10), int(lockedIcon.center().y));
    EXPECT_TRUE(Near(openBadge, palette::kSecondaryFace, 0.06f)) << testing::PrintToString(openBadge);
    EXPECT_LT(lockedBadge.r + lockedBadge.g + lockedBadge.b,
              0.5f * (openBadge.r + openBadge.g + openBadge.b));
}

} // namespace
