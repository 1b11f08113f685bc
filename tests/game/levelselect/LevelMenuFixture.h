// A small level-selection screen built in code, and a fixture that runs it as the "LevelMenu" scene
// between "MainMenu" and "Garage", with the ads front end (remote switches) and the sound front end.
//
// Widgets are entities named like the LevelManager fields that hold them; level buttons are named by
// their zero-based level index and sit in each grid's scroll content ("careerModeLevels/careerScroll/
// content/3"). Children are laid out as the screen's looks expect (see LevelManager.h).
#pragma once

#include "game/services/ServicesFixture.h"

#include "levelselect/LevelManager.h"

#include "frontend/ScrollChecker.h"

#include "core/SaveData.h"
#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "remoteconfig/RemoteConfig.h"
#include "tween/ShineEffect.h"

#include <numeric>
#include <string>
#include <vector>

namespace levelselecttest {

// The authored colour of the texts the screen may turn white (captions, level numbers, status
// texts): not white, so that a test sees whether the screen changed it.
inline constexpr engine::Color kAuthoredTextColor = engine::Color::Yellow();

struct LevelMenuLayout {
    int careerLevels = 8;
    int valetLevels = 8;
    int easeLevels = 8;
    bool unlockAllLevel = false;
    float slideSeconds = 0.5f; // ScrollChecker::x of each grid
};

// Builds the screen into the current scene and returns its controller.
inline LevelManager* BuildLevelMenu(engine::World& w, const LevelMenuLayout& layout = {}) {
    using engine::Entity;
    auto rect = [](Entity* e, engine::Vector2 size, engine::Vector2 anchor = {0.5f, 0.5f},
                   engine::Vector2 position = {0, 0}) {
        auto* rt = e->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->sizeDelta = size;
        rt->anchoredPosition = position;
        return rt;
    };
    // Texts show, but a finger goes through them.
    auto text = [&](const std::string& name, Entity* parent) {
        Entity* e = w.CreateEntity(name, parent);
        rect(e, {100, 30});
        auto* t = e->AddComponent<engine::Text>();
        t->raycastTarget = false;
        return t;
    };
    auto button = [&](const std::string& name, Entity* parent, engine::Vector2 position = {0, 0},
                      engine::Vector2 size = {100, 40}) {
        Entity* e = w.CreateEntity(name, parent);
        rect(e, size, {0.5f, 0.5f}, position);
        e->AddComponent<engine::Image>();
        return e->AddComponent<engine::Button>();
    };
    auto child = [&](const std::string& name, Entity* parent, bool active = true) {
        Entity* e = w.CreateEntity(name, parent);
        e->SetActive(active);
        return e;
    };

    Entity* root = w.CreateEntity("LevelManager");
    auto* m = root->AddComponent<LevelManager>();
    m->unlockAllLevel = layout.unlockAllLevel;
    m->completionColor = engine::Color(0.2f, 0.8f, 0.2f, 1);

    Entity* canvas = w.CreateEntity("Canvas");
    canvas->AddComponent<engine::Canvas>();
    m->gameHeading = text("gameHeading", canvas);

    Entity* panel = child("modeSelectionPanel", canvas);
    m->modeSelectionPanel = panel;
    {
        engine::Button* career = button("careerModeBtn", panel, {-300, 200});
        m->careerModeBtn = career;
        m->levelCounter_mode1 = text("levelCounter_mode1", child("counter", career->entity()));
        Entity* marks = child("marks", career->entity());
        child("completedMark", marks, false);
        child("lockMark", marks);
        child("openMark", marks);
        engine::Text* status = text("status", career->entity());
        status->text = "Learning Mode";
        status->color = kAuthoredTextColor;
    }
    auto parkingModeButton = [&](const std::string& name, const std::string& counter, float x) {
        engine::Button* b = button(name, panel, {x, 200});
        child("icon", b->entity());
        engine::Text* c = text(counter, child("counter", b->entity()));
        child("lockCover", b->entity());
        Entity* marks = child("marks", b->entity());
        child("openMark", marks, false);
        child("lockMark", marks);
        child("selectMark", marks);
        engine::Text* status = text("status", b->entity());
        status->text = "Locked";
        status->color = kAuthoredTextColor;
        return std::pair{b, c};
    };
    auto [valet, valetCounter] = parkingModeButton("valetModeBtn", "levelCounter_mode2", 0);
    m->valetModeBtn = valet;
    m->levelCounter_mode2 = valetCounter;
    auto [ease, easeCounter] = parkingModeButton("easeParkingModeBtn", "levelCounter_mode3", 300);
    m->easeParkingModeBtn = ease;
    m->levelCounter_mode3 = easeCounter;

    // A grid: a 400 x 100 horizontal scroll view in the middle whose content holds 100-unit-wide
    // level buttons side by side from its left edge. The mode buttons sit in a row above it, the back
    // button at the top left and the lock pop-up's close below it.
    auto grid = [&](const std::string& name, const std::string& scrollName, int count, bool career,
                    std::vector<engine::Ref<engine::Button>>& buttons) {
        Entity* g = child(name, canvas, false);
        Entity* scroll = w.CreateEntity(scrollName, g);
        rect(scroll, {400, 100});
        auto* view = scroll->AddComponent<engine::ScrollRect>();
        view->vertical = false;
        scroll->AddComponent<ScrollChecker>()->x = layout.slideSeconds;
        Entity* content = w.CreateEntity("content", scroll);
        view->content = rect(content, {100.0f * static_cast<float>(count), 100});
        for (int i = 0; i < count; ++i) {
            Entity* b = w.CreateEntity(std::to_string(i), content);
            rect(b, {100, 100}, {0, 0.5f}, {50.0f + 100.0f * static_cast<float>(i), 0});
            b->AddComponent<engine::Image>();
            buttons.emplace_back(b->AddComponent<engine::Button>());
            if (career) {
                child("frame", b);
                child("lockCover", b);
            } else {
                child("lockCover", b);
                child("shine", b)->AddComponent<tween::ShineEffect>();
            }
            Entity* status = child("status", b);
            child("tick", status, false);
            child("lockIcon", status, false);
            child("selectMarker", status, false);
            text("statusText", status)->color = kAuthoredTextColor;
            Entity* highlight = child("highlight", b);
            child("glow", highlight)->AddComponent<engine::Animator>()->SetEnabled(false);
            if (!career) {
                text("caption", b)->color = kAuthoredTextColor;
                text("levelNumber", b)->color = kAuthoredTextColor;
                child("badge", b)->AddComponent<engine::Image>();
            }
        }
        return g;
    };
    m->careerModeLevels =
        grid("careerModeLevels", "careerScroll", layout.careerLevels, true, m->careerModeBtns);
    m->valetModeLevels = grid("valetModeLevels", "valetScroll", layout.valetLevels, false, m->valetModeBtns);
    m->easeModelLevels = grid("easeModelLevels", "easeScroll", layout.easeLevels, false, m->easeParkingBtns);

    Entity* popUp = child("unlockPopUp", canvas, false);
    m->unlockPopUp = popUp;
    m->descriptionTxt = text("descriptionTxt", popUp);
    m->popUpCloseBtn = button("popUpCloseBtn", popUp, {0, -200});
    m->backBtn = button("backBtn", canvas, {-560, 320});

    Entity* cover = child("loadingScreen", canvas, false);
    m->loadingScreen = cover;
    Entity* bar = w.CreateEntity("loadingBar", cover);
    rect(bar, {400, 20});
    auto* image = bar->AddComponent<engine::Image>();
    image->type = engine::ImageType::Filled;
    image->fillAmount = 0;
    m->loadingBar = image;
    return m;
}

// The unlocked-level list holding 0 .. count-1.
inline std::vector<int> FirstLevels(int count) {
    std::vector<int> list(static_cast<size_t>(count));
    std::iota(list.begin(), list.end(), 0);
    return list;
}

// "Boot" (ads and sound front ends), "MainMenu", "LevelMenu", "Garage", "ParkingMode", with the
// level-selection screen built into "LevelMenu" on Open.
class LevelMenuFixture : public servicestest::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Let the services' start-up finish, so that later remote defaults are not overwritten.
        for (int i = 0; i < 10; ++i) {
            Pump();
            Frames(1);
        }
        SaveData& save = *SaveData::Instance;
        save.Mode1_UnlockedLevel = {0};
        save.Mode2_UnlockedLevel = {0};
        save.Mode3_UnlockedLevel = {0};
        withoutProbe = {"LevelMenu"};
    }

    // The screens are built as the code expects them: nothing on them is reported missing.
    void TearDown() override {
        for (const std::string& line : log().Texts(engine::LogLevel::Error))
            ADD_FAILURE() << "error logged: " << line;
        ServicesFixture::TearDown();
    }

    // The two remote switches (valet open, ease open), as the remote configuration answers them.
    void SetRemoteSwitches(bool valetOpen, bool easeOpen) {
        remoteconfig::RemoteConfig::SetDefaultsAsync(
            {{"valet_open", valetOpen ? "true" : "false"}, {"ease_open", easeOpen ? "true" : "false"}});
        Pump();
        ASSERT_EQ(ads->RemoteSwitch(0), valetOpen);
        ASSERT_EQ(ads->RemoteSwitch(1), easeOpen);
    }

    // Enters "LevelMenu", builds the screen and runs its first frame.
    LevelManager* Open(const LevelMenuLayout& layout = {}) {
        world().LoadScene("LevelMenu");
        Frames(1);
        EXPECT_EQ(world().ActiveScene().name, "LevelMenu");
        Build([&](engine::World& w) { manager = BuildLevelMenu(w, layout); });
        Frames(1);
        return manager;
    }

    // A level button of a grid ("careerModeLevels", "valetModeLevels" or "easeModelLevels").
    static std::string LevelPath(const std::string& grid, int index) {
        const std::string scroll = grid == "careerModeLevels"  ? "careerScroll"
                                   : grid == "valetModeLevels" ? "valetScroll"
                                                               : "easeScroll";
        return "Canvas/" + grid + "/" + scroll + "/content/" + std::to_string(index);
    }

    LevelManager* manager = nullptr;
};

} // namespace levelselecttest
