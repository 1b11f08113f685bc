// "LevelMenu": the mode panel with its unlock marks and the career, valet and ease level grids, one
// button per level of the catalogue, named by its zero-based index.
#include "content/PanelStack.h"
#include "content/SceneBuilders.h"

#include "content/Ui.h"

#include "core/SpawnerObjects.h"
#include "engine/World.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "frontend/ScrollChecker.h"
#include "levelselect/LevelManager.h"
#include "tween/ShineEffect.h"

namespace content {

namespace {

using engine::Entity;
using engine::Vector2;
using engine::World;

constexpr float kLevelButton = 180; // a level button's side
constexpr float kLevelPitch = 200;  // from one level button to the next
constexpr float kLevelGap = kLevelPitch - kLevelButton;

Entity* Child(World& w, const std::string& name, Entity* parent, bool active = true) {
    Entity* e = ui::Group(w, name, parent, active);
    return e;
}

Entity* Mark(World& w, const std::string& name, Entity* parent, bool active, Vector2 position,
             engine::Color c) {
    Entity* e = w.CreateEntity(name, parent);
    ui::Place(e, kCentre, position, {48, 48});
    e->AddComponent<engine::Image>()->color = c;
    e->SetActive(active);
    return e;
}

// One mode's grid: a horizontal scroll view whose content holds the level buttons side by side.
Entity* Grid(World& w, Entity* canvas, const std::string& name, const std::string& scrollName, int count,
             bool career, std::vector<engine::Ref<engine::Button>>& buttons) {
    Entity* g = ui::Panel(w, name, canvas, false, engine::Color(0.1f, 0.2f, 0.35f, 1));
    Entity* scroll = w.CreateEntity(scrollName, g);
    ui::Place(scroll, kCentre, {0, -20}, {1160, 260});
    scroll->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.3f);
    auto* view = scroll->AddComponent<engine::ScrollRect>();
    view->vertical = false;
    scroll->AddComponent<ScrollChecker>()->x = 0.5f;
    Entity* content = w.CreateEntity("content", scroll);
    auto* contentRect = ui::Place(content, {0, 0.5f}, {0, 0}, {kLevelPitch * static_cast<float>(count), 240});
    contentRect->pivot = {0, 0.5f};
    view->content = contentRect;
    const auto yellow = engine::Color::Yellow();
    for (int i = 0; i < count; ++i) {
        Entity* b = w.CreateEntity(std::to_string(i), content);
        // Pivoted on its left edge: the list scrolls a button's pivot to just inside the view's left
        // edge, which must bring the whole button into view, not only its right half.
        auto* rect = ui::Place(b, {0, 0.5f}, {kLevelPitch * static_cast<float>(i) + kLevelGap / 2, 0},
                               {kLevelButton, kLevelButton});
        rect->pivot = {0, 0.5f};
        b->AddComponent<engine::Image>()->color = engine::Color(0.25f, 0.45f, 0.7f, 1);
        buttons.emplace_back(b->AddComponent<engine::Button>());
        if (career) {
            ui::Label(w, "frame", b, std::to_string(i + 1), kCentre, {0, 10}, {160, 80}, 56);
            Child(w, "lockCover", b)->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.55f);
        } else {
            Child(w, "lockCover", b)->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.55f);
            Child(w, "shine", b)->AddComponent<tween::ShineEffect>();
        }
        Entity* status = Child(w, "status", b);
        Mark(w, "tick", status, false, {55, 55}, engine::Color(0.2f, 0.8f, 0.2f, 1));
        Mark(w, "lockIcon", status, false, {0, 0}, engine::Color(0.6f, 0.6f, 0.6f, 1));
        Mark(w, "selectMarker", status, false, {-55, 55}, yellow);
        ui::Label(w, "statusText", status, "", {0.5f, 0}, {0, 22}, {170, 36}, 22);
        Entity* highlight = Child(w, "highlight", b);
        Child(w, "glow", highlight)->AddComponent<engine::Animator>()->SetEnabled(false);
        if (!career) {
            ui::Label(w, "caption", b, "Level", kCentre, {0, 50}, {160, 36}, 24)->color = yellow;
            ui::Label(w, "levelNumber", b, std::to_string(i + 1), kCentre, {0, 5}, {160, 60}, 48)->color =
                yellow;
            ui::Picture(w, "badge", b, "", kCentre, {-60, -60}, {40, 40});
        }
    }
    return g;
}

} // namespace

void BuildLevelMenu(World& w) {
    auto catalogue = SpawnerObjects::Get();
    const int careerLevels = catalogue ? static_cast<int>(catalogue->levelsInfo.size()) : 0;
    const int valetLevels = catalogue ? static_cast<int>(catalogue->valetParkingLevel.size()) : 0;
    const int easeLevels = catalogue ? static_cast<int>(catalogue->easeParkingLevels.size()) : 0;

    auto* m = w.CreateEntity("LevelManager")->AddComponent<LevelManager>();
    m->completionColor = engine::Color(0.2f, 0.8f, 0.2f, 1);

    Entity* canvas = ui::MakeCanvas(w);
    ui::Panel(w, "background", canvas, true, engine::Color(0.1f, 0.2f, 0.35f, 1));
    m->gameHeading = ui::Label(w, "gameHeading", canvas, "Select Mode", {0.5f, 1}, {0, -60}, {640, 80}, 48);

    Entity* panel = Child(w, "modeSelectionPanel", canvas);
    m->modeSelectionPanel = panel;
    auto modeButton = [&](const std::string& name, float x) {
        // No label child: the mode button's looks are its own children, in the order the screen reads.
        Entity* e = w.CreateEntity(name, panel);
        ui::Place(e, kCentre, {x, -20}, {340, 380});
        e->AddComponent<engine::Image>()->color = engine::Color(0.25f, 0.45f, 0.7f, 1);
        return e->AddComponent<engine::Button>();
    };
    {
        engine::Button* career = modeButton("careerModeBtn", -380);
        m->careerModeBtn = career;
        Entity* counter = w.CreateEntity("counter", career->entity());
        ui::Place(counter, {0.5f, 0}, {0, 80}, {300, 50});
        m->levelCounter_mode1 = ui::Label(w, "levelCounter_mode1", counter, "", kCentre, {0, 0}, {300, 50});
        Entity* marks = Child(w, "marks", career->entity());
        Mark(w, "completedMark", marks, false, {130, 150}, engine::Color(0.2f, 0.8f, 0.2f, 1));
        Mark(w, "lockMark", marks, true, {130, 150}, engine::Color(0.6f, 0.6f, 0.6f, 1));
        Mark(w, "openMark", marks, true, {130, 150}, engine::Color::Yellow());
        ui::Label(w, "status", career->entity(), "Learning Mode", kCentre, {0, 60}, {320, 60}, 34);
    }
    auto parkingModeButton = [&](const std::string& name, const std::string& counterName, float x) {
        engine::Button* b = modeButton(name, x);
        ui::Picture(w, "icon", b->entity(), "", kCentre, {0, 60}, {160, 160});
        Entity* counter = w.CreateEntity("counter", b->entity());
        ui::Place(counter, {0.5f, 0}, {0, 80}, {300, 50});
        engine::Text* c = ui::Label(w, counterName, counter, "", kCentre, {0, 0}, {300, 50});
        Child(w, "lockCover", b->entity())->AddComponent<engine::Image>()->color =
            engine::Color(0, 0, 0, 0.55f);
        Entity* marks = Child(w, "marks", b->entity());
        Mark(w, "openMark", marks, false, {130, 150}, engine::Color::Yellow());
        Mark(w, "lockMark", marks, true, {130, 150}, engine::Color(0.6f, 0.6f, 0.6f, 1));
        Mark(w, "selectMark", marks, true, {130, 150}, engine::Color(0.2f, 0.8f, 0.2f, 1));
        ui::Label(w, "status", b->entity(), "Locked", {0.5f, 0}, {0, 30}, {320, 50}, 30);
        return std::pair{b, c};
    };
    auto [valet, valetCounter] = parkingModeButton("valetModeBtn", "levelCounter_mode2", 0);
    m->valetModeBtn = valet;
    m->levelCounter_mode2 = valetCounter;
    auto [ease, easeCounter] = parkingModeButton("easeParkingModeBtn", "levelCounter_mode3", 380);
    m->easeParkingModeBtn = ease;
    m->levelCounter_mode3 = easeCounter;

    m->careerModeLevels =
        Grid(w, canvas, "careerModeLevels", "careerScroll", careerLevels, true, m->careerModeBtns);
    m->valetModeLevels =
        Grid(w, canvas, "valetModeLevels", "valetScroll", valetLevels, false, m->valetModeBtns);
    m->easeModelLevels =
        Grid(w, canvas, "easeModelLevels", "easeScroll", easeLevels, false, m->easeParkingBtns);

    Entity* popUp = ui::Panel(w, "unlockPopUp", canvas, false);
    m->unlockPopUp = popUp;
    m->descriptionTxt = ui::Label(w, "descriptionTxt", popUp, "", kCentre, {0, 60}, {900, 120}, 34);
    m->popUpCloseBtn = ui::Button(w, "popUpCloseBtn", popUp, "OK", kCentre, {0, -100});
    m->backBtn = ui::Button(w, "backBtn", canvas, "Back", {0, 1}, {90, -50}, {150, 70});

    Entity* cover = ui::Panel(w, "loadingScreen", canvas, false, engine::Color(0.1f, 0.2f, 0.35f, 1));
    m->loadingScreen = cover;
    engine::Image* bar = ui::Picture(w, "loadingBar", cover, "", {0.5f, 0}, {0, 140}, {890, 26});
    bar->color = engine::Color(0.95f, 0.65f, 0.1f, 1);
    bar->type = engine::ImageType::Filled;
    // A bar grows from its left end; the image's default fill is a wedge turning about its middle.
    bar->fillMethod = engine::FillMethod::Horizontal;
    bar->fillOrigin = 0;
    bar->fillAmount = 0;
    m->loadingBar = bar;

    // Escape answers the lock message, goes back from a grid to the modes and from the modes to the
    // menu, as the back button does.
    auto* panels = canvas->AddComponent<PanelStack>();
    panels->AddPaths("careerModeLevels", "backBtn");
    panels->AddPaths("valetModeLevels", "backBtn");
    panels->AddPaths("easeModelLevels", "backBtn");
    panels->AddPaths("unlockPopUp", "unlockPopUp/popUpCloseBtn");
    panels->AddPaths("loadingScreen", ""); // a level is loading
    panels->SetBack({m->backBtn.Get()});
}

} // namespace content
