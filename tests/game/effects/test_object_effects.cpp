// Object effects: the garage dissolve, the road arrow, blinking flares, the star countdown and
// self-typing text.
#include "effects/ArrowEffect.h"
#include "effects/AutoTyping.h"
#include "effects/ConvolutionPrograms.h"
#include "effects/DissolveSphere.h"
#include "effects/FlareAnim1.h"
#include "effects/GaussianBlur.h"
#include "effects/PanelBlur.h"
#include "effects/starFxControllerNew.h"

#include "career/GameManager.h"
#include "garage/CameraBlend.h"
#include "garage/GarageUI.h"

#include "engine/QualitySettings.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Adds nothing of its own; it gives the tests below a suite name and the shared scene helpers.
class ObjectEffectsTest : public testsupport::SceneFixture {};

// The colour panel's two buttons, reached the way the dissolve reaches them: CameraBlend::ins.
struct ColorButtons {
    engine::Button* buy = nullptr;
    engine::Button* apply = nullptr;
};

// Sets up the chain CameraBlend::ins, garageUi, button fields. Both callers run it before
// BuildDissolve, because the dissolve takes its first step and locks the buttons as early as its
// activation.
ColorButtons BuildGarageButtons(engine::World& w) {
    auto* ui = w.CreateEntity("GarageUI")->AddComponent<GarageUI>();
    ColorButtons b;
    b.buy = w.CreateEntity("buyColorBtn", ui->entity())->AddComponent<engine::Button>();
    b.apply = w.CreateEntity("resumeColorBtn", ui->entity())->AddComponent<engine::Button>();
    ui->buyColorBtn = b.buy;
    ui->resumeColorBtn = b.apply;
    auto* blend = w.CreateEntity("CameraBlend")->AddComponent<CameraBlend>();
    blend->garageUi = ui;
    blend->SetEnabled(false); // only its reference is needed
    // The static is set by hand, so the lookup does not depend on the disabled component's own
    // start-up.
    CameraBlend::ins = blend;
    return b;
}

// The material begins at initialValue, 1, and the cut-off falls to finalValue, 0. Speed is the
// amount taken off in one step of a routine, not a rate per second.
DissolveSphere* BuildDissolve(engine::World& w, float speed) {
    auto* body = w.CreateEntity("Body");
    auto material = std::make_shared<engine::Material>("Dissolve");
    material->SetFloat("_CutoffHeight", 1);
    body->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    auto* d = body->AddComponent<DissolveSphere>();
    d->Speed = speed;
    d->initialValue = 1;
    d->finalValue = 0;
    return d;
}

} // namespace

// With a speed of 0.25 the cut-off goes from 1 to 0.75 during activation. The first frame has two
// routines at work, each taking 0.25, which leaves 0.25. The second frame reaches the end: the
// cut-off is put back to 1, isAllow drops and both buttons are freed. Quarter steps are exact in
// binary, so rounding cannot shift the frame on which it ends.
TEST_F(ObjectEffectsTest, DissolveRunsOnceAndBlocksTheColourButtonsUntilItEnds) {
    ColorButtons buttons;
    DissolveSphere* d = nullptr;
    Build([&](engine::World& w) {
        buttons = BuildGarageButtons(w);
        d = BuildDissolve(w, 0.25f);
    });
    EXPECT_EQ(DissolveSphere::ins.Get(), d);
    EXPECT_FLOAT_EQ(d->mat->GetFloat("_CutoffHeight"), 0.75f)
        << "the activation's routine ran its first step";
    EXPECT_FALSE(buttons.buy->interactable);
    Frames(1); // the first frame starts a second routine, so from here it falls twice as fast
    EXPECT_FLOAT_EQ(d->mat->GetFloat("_CutoffHeight"), 0.25f);
    EXPECT_FALSE(buttons.apply->interactable);
    EXPECT_TRUE(d->isAllow);
    Frames(1);
    EXPECT_FALSE(d->isAllow);
    EXPECT_FLOAT_EQ(d->mat->GetFloat("_CutoffHeight"), 1);
    EXPECT_TRUE(buttons.buy->interactable);
    EXPECT_TRUE(buttons.apply->interactable);

    // Reactivated after it ran: the cut-off stays where it started and the buttons stay free.
    d->entity()->SetActive(false);
    d->entity()->SetActive(true);
    Frames(5);
    EXPECT_FLOAT_EQ(d->mat->GetFloat("_CutoffHeight"), 1);
    EXPECT_TRUE(buttons.buy->interactable);
}

// A step of 0 leaves the cut-off where it is, so the final value is not reached and the buttons
// stay locked. Anyone who sets up a dissolve has to give it a speed above zero.
TEST_F(ObjectEffectsTest, ADissolveWithoutSpeedNeverEnds) {
    ColorButtons buttons;
    DissolveSphere* d = nullptr;
    Build([&](engine::World& w) {
        buttons = BuildGarageButtons(w);
        d = BuildDissolve(w, 0);
    });
    Tick(5);
    EXPECT_TRUE(d->isAllow);
    EXPECT_FALSE(buttons.buy->interactable);
    EXPECT_FALSE(buttons.apply->interactable);
}

TEST_F(ObjectEffectsTest, TheArrowStopsScrollingForGoodWhenTheCareerLevelEnds) {
    ArrowEffect* arrow = nullptr;
    GameManager* level = nullptr;
    Build([&](engine::World& w) {
        auto* road = w.CreateEntity("Arrow");
        road->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            std::make_shared<engine::Material>("Road"));
        arrow = road->AddComponent<ArrowEffect>();
        arrow->speed = 0.01f;
        level = w.CreateEntity("GameManager")->AddComponent<GameManager>();
        level->SetEnabled(false); // its reference and flag are all the arrow reads
        GameManager::ins = level;
    });
    // Asks the renderer for its material on each call, so the value is the current offset and not
    // one remembered from an earlier frame.
    auto offset = [&] { return arrow->rend->material()->GetTextureOffset("_BaseMap").y; };
    Frames(1);
    // The first frame is used as the base line, so the check that follows measures steps alone:
    // nine frames at 0.01 move the offset by a further -0.09. The tolerance absorbs the rounding
    // of nine float additions.
    const float first = offset();
    EXPECT_LT(first, 0);
    Frames(9);
    EXPECT_NEAR(offset(), first - 9 * 0.01f, 1e-5) << "one step a frame";
    const float before = offset();
    // The flag is raised before the frame runs, and that same frame must already leave the offset
    // alone. Lowering it again shows that the stop is latched: the arrow does not simply follow
    // isGameOver, so a new scroll needs more than clearing the flag.
    level->isGameOver = true;
    Frames(1);
    EXPECT_FLOAT_EQ(offset(), before) << "stops on the frame the level ends";
    level->isGameOver = false;
    Frames(10);
    EXPECT_FLOAT_EQ(offset(), before) << "does not resume";
}

TEST_F(ObjectEffectsTest, FlaresBlinkInPairsEvenWhilePaused) {
    std::vector<engine::Entity*> flares;
    Build([&](engine::World& w) {
        auto* root = w.CreateEntity("Flares");
        auto* anim = root->AddComponent<FlareAnim1>();
        for (int i = 0; i < 4; ++i) {
            flares.push_back(w.CreateEntity("Flare" + std::to_string(i), root));
            anim->Flares.emplace_back(flares.back());
        }
    });
    // One character for each flare in creation order, so "1100" means the first pair is lit and
    // the second dark.
    auto pattern = [&] {
        std::string s;
        for (auto* f : flares)
            s += f->activeSelf() ? '1' : '0';
        return s;
    };
    // A time scale of 0 stops scaled time, so a blink that waited on it would hang in the first
    // pattern. The swap has to run on unscaled time.
    engine::Time::SetTimeScale(0);
    EXPECT_EQ(pattern(), "1100");
    // Just past the one-second interval. The next tick ends at 2.05 s, after the second swap, so
    // the small margin keeps both checks clear of the moment of change.
    Tick(1.05);
    EXPECT_EQ(pattern(), "0011");
    Tick(1.0);
    EXPECT_EQ(pattern(), "1100");
}

TEST_F(ObjectEffectsTest, StarsLightOneByOneWithTheirSound) {
    struct Case {
        int ea;
        std::vector<std::pair<double, std::string>> timeline; // seconds since the first frame -> stars
        double endsAfter;
    };
    // With a delay of 1 s, stars are due at 1, 2 and 3 s, and the end follows one more delay after
    // the last, at 4 s; the checks sit 0.1 s to either side. With ea at 0 no star lights and the
    // end comes after the first delay alone.
    const Case cases[] = {
        {0, {{0.5, "000"}, {1.1, "000"}}, 1.1},
        {3, {{0.9, "000"}, {1.1, "100"}, {2.1, "110"}, {3.1, "111"}}, 4.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ea);
        starFxControllerNew* stars = nullptr;
        engine::AudioSource* sfx = nullptr;
        std::vector<engine::Entity*> starEntities;
        Build([&](engine::World& w) {
            auto* root = w.CreateEntity("Stars" + std::to_string(c.ea));
            stars = root->AddComponent<starFxControllerNew>();
            stars->ea = c.ea;
            stars->delay = 1;
            sfx = root->AddComponent<engine::AudioSource>();
            sfx->playOnAwake = false;
            sfx->clip = std::make_shared<engine::AudioClip>("star", 0.3f);
            stars->StarSFX = sfx;
            for (int i = 0; i < 3; ++i) {
                starEntities.push_back(w.CreateEntity("Star" + std::to_string(i), root));
                stars->starFX.emplace_back(starEntities.back());
            }
        });
        // This frame is the zero point of the case's timeline; its times are seconds counted from
        // here.
        Frames(1);
        double elapsed = 0;
        for (auto& [at, expected] : c.timeline) {
            // Tick takes a span while the table holds points in time, so the time already passed
            // is subtracted. For three stars the spans are 0.9, 0.2, 1.0 and 1.0, then another 1.0
            // to the end.
            Tick(at - elapsed);
            elapsed = at;
            std::string lit;
            for (auto* s : starEntities)
                lit += s->activeSelf() ? '1' : '0';
            EXPECT_EQ(lit, expected) << "at " << at;
        }
        Tick(c.endsAfter - elapsed);
        EXPECT_TRUE(stars->isEnd);
        // One play for each star lit, which also means no sound at all when ea is 0.
        EXPECT_EQ(sfx->playCount(), c.ea);

        Key("down", true);
        EXPECT_FALSE(stars->isEnd) << "the down arrow starts again";
        // Released so that the key is not still held when the next case starts. The stars are dark
        // at this point because a restart goes back to before the first delay.
        Key("down", false);
        for (auto* s : starEntities)
            EXPECT_FALSE(s->activeSelf());
    }
}

// The number of characters shown is speed times elapsed time, rounded down and limited to the
// length. At 10 a second, 0.55 s gives 5.5, so 5: "Faste". At 1.7 s the 17 is more than the 16
// characters there are, so the whole text shows.
TEST_F(ObjectEffectsTest, TextTypesItselfOut) {
    struct Case {
        std::string text;
        double after;
        std::string shown;
        float speed = 10;
    };
    // Straße is counted in characters, not bytes: ß takes two bytes in UTF-8, and a cut by bytes
    // at 5 would split it. The last four cases guard the conversion to a count: a huge or infinite
    // speed shows everything, a negative one or NaN shows nothing.
    const Case cases[] = {
        {"", 0, ""},
        {"Fasten your belt", 0.55, "Faste"},
        {"Fasten your belt", 1.7, "Fasten your belt"},
        {"Straße", 0.45, "Stra"},
        {"Straße", 0.55, "Straß"},
        // speeds beyond what a count of characters holds: all at once, or never
        {"Fasten your belt", 0.1, "Fasten your belt", 1e30f},
        {"Fasten your belt", 0.1, "Fasten your belt", std::numeric_limits<float>::infinity()},
        {"Fasten your belt", 0.5, "", -1e30f},
        {"Fasten your belt", 0.5, "", std::numeric_limits<float>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " +" + std::to_string(c.after) + " at " + std::to_string(c.speed));
        engine::Text* label = nullptr;
        Build([&](engine::World& w) {
            auto* e = w.CreateEntity("Typing");
            label = e->AddComponent<engine::Text>();
            // Text set beforehand that must give way to the typed text. The case with an empty
            // textToType proves that it is cleared even when there is nothing to type.
            label->text = "authored";
            auto* typing = e->AddComponent<AutoTyping>();
            typing->textToType = c.text;
            typing->speed = c.speed;
        });
        Frames(1);
        Tick(c.after);
        EXPECT_EQ(label->text, c.shown);
        label->entity()->SetActive(false);
    }
}

// Revealing, the widget keeps its whole text and only its drawn characters grow; a new text starts
// over, and the lowest quality shows every text whole at once.
TEST_F(ObjectEffectsTest, ARevealTypesInEachNewTextOfItsWidgetAndLeavesTheTextWhole) {
    // In this mode textToType is left unset and the label's own text is the source. Progress lies
    // in visibleCharacters, where -1 means no limit, so other code that reads the text sees it
    // complete at every moment.
    engine::Text* label = nullptr;
    Build([&](engine::World& w) {
        auto* e = w.CreateEntity("Objective");
        label = e->AddComponent<engine::Text>();
        label->text = "Fasten your belt";
        auto* typing = e->AddComponent<AutoTyping>();
        typing->reveal = true;
        typing->speed = 10;
    });
    Frames(1);
    EXPECT_EQ(label->visibleCharacters, 0);
    Tick(0.5);
    // Half a second at 10 characters a second is 5; one either side allows for where the frame
    // boundaries fall. After 2 s in all the count would be 20, more than the 16 characters, so the
    // limit is lifted.
    EXPECT_GE(label->visibleCharacters, 4);
    EXPECT_LE(label->visibleCharacters, 6);
    EXPECT_EQ(label->text, "Fasten your belt") << "the text itself stays whole";
    Tick(1.5);
    EXPECT_EQ(label->visibleCharacters, -1) << "all of it";

    // Assigning the text is all a caller has to do. The component notices the change on the next
    // frame and goes from -1 back to 0, with no call to restart it.
    label->text = "Stop";
    Frames(1);
    EXPECT_EQ(label->visibleCharacters, 0) << "a new text types in from its start";
    // The same single frame that left "Stop" at 0 characters must show "Go" complete, so the
    // difference comes from the quality level and not from time passing.
    engine::QualitySettings::SetQualityLevel(0);
    label->text = "Go";
    Frames(1);
    EXPECT_EQ(label->visibleCharacters, -1) << "at the lowest quality it shows at once";
}

// The blur behind panels is on only while one of its panels is shown, from the second-lowest
// quality up, and only where a blur program is there to run.
TEST_F(ObjectEffectsTest, ThePanelBlurFollowsItsPanelsAndTheQuality) {
    // The blur needs three things at once: a shown panel, a registered program and enough quality.
    // The steps add or remove them one after another, with a frame after each, because the state
    // is worked out again per frame.
    engine::Entity* panel = nullptr;
    PanelBlur* blur = nullptr;
    Build([&](engine::World& w) {
        panel = w.CreateEntity("panel");
        panel->SetActive(false);
        auto* camera = w.CreateEntity("camera");
        blur = camera->AddComponent<PanelBlur>();
        blur->panels.emplace_back(panel);
    });
    Frames(1);
    EXPECT_FALSE(blur->Blurring());
    panel->SetActive(true);
    Frames(1);
    EXPECT_FALSE(blur->Blurring()) << "no blur program registered";

    // Registered after the component already exists, so the blur must look for its program again
    // on later frames and may not settle on the first answer.
    ConvolutionPrograms::Register();
    Frames(1);
    EXPECT_TRUE(blur->Blurring());
    // The test adds no GaussianBlur itself: PanelBlur sees to it that one is on its own entity and
    // passes its radius on, so the radius is to be set on PanelBlur.
    EXPECT_EQ(blur->GetComponent<GaussianBlur>()->radius, blur->radius);
    engine::QualitySettings::SetQualityLevel(0);
    Frames(1);
    EXPECT_FALSE(blur->Blurring()) << "off at the lowest quality";
    // Quality goes back up in the same step in which the panel is hidden, so the panel is the one
    // reason left for the blur to be off.
    engine::QualitySettings::SetQualityLevel(2);
    panel->SetActive(false);
    Frames(1);
    EXPECT_FALSE(blur->Blurring()) << "off with its panel";
}
