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
    // Each mark is its icon alone: a tick, a lock (open or shut) or the star of the chosen level.
    auto* image = e->AddComponent<engine::Image>();
    image->color = c;
    image->look = engine::ImageLook::Icon;
    image->raycastTarget = false;
    image->sprite = name == "tick" || name == "completedMark"  ? "check"
                    : name == "openMark"                       ? "unlocked"
                    : name == "lockIcon" || name == "lockMark" ? "lock"
                                                               : "star";
    e->SetActive(active);
    return e;
}

// One mode's grid: a horizontal scroll view whose content holds the level buttons side by side.
Entity* Grid(World& w, Entity* canvas, const std::string& name, const std::string& scrollName, int count,
             bool career, std::vector<engine::Ref<engine::Button>>& buttons) {
    Entity* g = ui::Panel(w, name, canvas, false, ui::palette::kBackdrop);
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
        Mark(w, "tick", status, false, {55, 55}, ui::palette::kSuccess);
        Mark(w, "lockIcon", status, false, {0, 0}, ui::palette::kLocked);
        Mark(w, "selectMarker", status, false, {-55, 55}, yellow);
        ui::Label(w, "statusText", status, "", {0.5f, 0}, {0, 22}, {170, 36}, 22);
        Entity* highlight = Child(w, "highlight", b);
        Child(w, "glow", highlight)->AddComponent<engine::Animator>()->SetEnabled(false);
        if (!career) {
            // White on the tile's blue; yellow would not read there (the markers carry the yellow).
            ui::Label(w, "caption", b, "Level", kCentre, {0, 50}, {160, 36}, 24);
            ui::Label(w, "levelNumber", b, std::to_string(i + 1), kCentre, {0, 5}, {160, 60}, 48);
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
    m->completionColor = ui::palette::kSuccess;

    Entity* canvas = ui::MakeCanvas(w);
    ui::Panel(w, "background", canvas, true, ui::palette::kBackdrop);
    m->gameHeading = ui::Label(w, "gameHeading", canvas, "Select Mode", {0.5f, 1}, {0, -60}, {640, 80}, 48);

    Entity* panel = Child(w, "modeSelectionPanel", canvas);
    m->modeSelectionPanel = panel;
    // A mode card: its name at the top, its sign in the middle, its state and level count below. The
    // screen reads the cards' children by index, so each card adds its pieces in the order it reads.
    auto modeButton = [&](const std::string& name, float x) {
        Entity* e = w.CreateEntity(name, panel);
        ui::Place(e, kCentre, {x, -20}, {340, 380});
        e->AddComponent<engine::Image>()->color = ui::palette::kPanel;
        return e->AddComponent<engine::Button>();
    };
    auto title = [&](Entity* card, const std::string& words) {
        ui::Label(w, "title", card, words, kCentre, {0, 145}, {310, 50}, 30)->raycastTarget = false;
    };
    auto sign = [&](Entity* card, const std::string& letter, engine::Color face, engine::Color ink) {
        engine::Image* icon = ui::Picture(w, "icon", card, "sign", kCentre, {0, 20}, {140, 140});
        icon->color = face;
        icon->raycastTarget = false;
        engine::Text* t = ui::Label(w, "letter", icon->entity(), letter, kCentre, {0, 0}, {120, 120}, 96);
        t->color = ink;
        t->raycastTarget = false;
    };
    auto marks = [&](Entity* card, const std::vector<std::pair<const char*, bool>>& order) {
        Entity* group = Child(w, "marks", card);
        for (const auto& [mark, on] : order) {
            const std::string n = mark;
            const engine::Color c = n == "lockMark"   ? ui::palette::kLocked
                                    : n == "openMark" ? engine::Color::Yellow()
                                                      : ui::palette::kSuccess;
            Mark(w, mark, group, on, {125, 66}, c);
        }
    };
    // The card's state word; the level count sits under it, as the state's own child.
    auto state = [&](Entity* card, const std::string& counterName) {
        engine::Text* word = ui::Label(w, "status", card, "Open", kCentre, {0, -95}, {300, 44}, 28);
        word->raycastTarget = false;
        engine::Text* counter =
            ui::Label(w, counterName, word->entity(), "", kCentre, {0, -55}, {300, 40}, 26);
        counter->raycastTarget = false;
        return counter;
    };
    auto rim = [&](Entity* card) { ui::Ring(w, "rim", card, ui::palette::kPanelRim, 2, true); };
    {
        // Career: 0 the level count, 1 the marks, 2 the state word; then the name and the sign.
        engine::Button* career = modeButton("careerModeBtn", -380);
        m->careerModeBtn = career;
        Entity* e = career->entity();
        Entity* counter = w.CreateEntity("counter", e);
        ui::Place(counter, kCentre, {0, -150}, {300, 40});
        m->levelCounter_mode1 =
            ui::Label(w, "levelCounter_mode1", counter, "", kCentre, {0, 0}, {300, 40}, 26);
        marks(e, {{"completedMark", false}, {"lockMark", true}, {"openMark", true}});
        ui::Label(w, "status", e, "Open", kCentre, {0, -95}, {300, 44}, 28);
        title(e, "Learning Mode");
        sign(e, "L", engine::Color(0.97f, 0.97f, 0.97f, 1), engine::Color(0.8f, 0.1f, 0.1f, 1));
        rim(e);
    }
    // Parking: 0 the sign, 1 the name, 2 the lock cover, 3 the marks, 4 the state word with the level
    // count (hidden while the mode is locked).
    auto parkingModeButton = [&](const std::string& name, const std::string& words,
                                 const std::string& counterName, float x) {
        engine::Button* b = modeButton(name, x);
        Entity* e = b->entity();
        sign(e, "P", engine::Color(0.1f, 0.35f, 0.8f, 1), engine::Color::White());
        title(e, words);
        Entity* cover = w.CreateEntity("lockCover", e);
        ui::Place(cover, kCentre, {0, 20}, {150, 150});
        auto* shade = cover->AddComponent<engine::Image>();
        shade->sprite = "sign";
        shade->color = engine::Color(0.04f, 0.06f, 0.1f, 0.92f);
        shade->raycastTarget = false;
        ui::Label(w, "lockedText", cover, "Locked", kCentre, {0, 0}, {140, 50}, 28)->raycastTarget = false;
        marks(e, {{"openMark", false}, {"lockMark", true}, {"selectMark", true}});
        engine::Text* counter = state(e, counterName);
        rim(e);
        return std::pair{b, counter};
    };
    auto [valet, valetCounter] = parkingModeButton("valetModeBtn", "Modern Mode", "levelCounter_mode2", 0);
    m->valetModeBtn = valet;
    m->levelCounter_mode2 = valetCounter;
    auto [ease, easeCounter] =
        parkingModeButton("easeParkingModeBtn", "Ease Parking", "levelCounter_mode3", 380);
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
    ui::Card(w, "unlockCard", popUp, {960, 320}, {0, -7});
    m->descriptionTxt = ui::Label(w, "descriptionTxt", popUp, "", kCentre, {0, 60}, {900, 120}, 34);
    m->popUpCloseBtn = ui::Button(w, "popUpCloseBtn", popUp, "OK", kCentre, {0, -100});
    m->backBtn = ui::Button(w, "backBtn", canvas, "Back", {0, 1}, {90, -50}, {150, 70});

    Entity* cover = ui::Panel(w, "loadingScreen", canvas, false, ui::palette::kBackdrop);
    m->loadingScreen = cover;
    engine::Image* bar = ui::Picture(w, "loadingBar", cover, "", {0.5f, 0}, {0, 140}, {890, 26});
    bar->color = ui::palette::kPrimary;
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

    // For the screen audit: the loading cover goes by itself.
    ui::MarkTransient(canvas, {"loadingScreen"});
}

} // namespace content
