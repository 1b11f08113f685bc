// "LevelMenu": the mode cards with their unlock marks and progress, and the career, valet and ease
// level grids, one tile per level of the catalogue, named by its zero-based index.
#include "content/PanelStack.h"
#include "content/SceneBuilders.h"

#include "content/Ui.h"
#include "content/UiCards.h"

#include "core/SpawnerObjects.h"
#include "debrief/LessonBestStars.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "frontend/CoverFade.h"
#include "frontend/PanelPop.h"
#include "frontend/ScrollChecker.h"
#include "levelselect/LevelManager.h"

#include <tuple>

namespace content {

namespace {

using engine::Entity;
using engine::Vector2;
using engine::World;

constexpr float kLevelPitch = 200; // from one level tile to the next
constexpr float kLevelGap = kLevelPitch - ui::kLevelTile;

Entity* Child(World& w, const std::string& name, Entity* parent, bool active = true) {
    Entity* e = ui::Group(w, name, parent, active);
    return e;
}

Entity* Mark(World& w, const std::string& name, Entity* parent, bool active, Vector2 position,
             engine::Color c) {
    Entity* e = w.CreateEntity(name, parent);
    ui::Place(e, kCentre, position, {48, 48});
    // Each mark is its icon alone: a tick, a lock (open or shut) or the star of the chosen mode.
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

// One mode's grid: a horizontal scroll view whose content holds the level tiles side by side.
Entity* Grid(World& w, Entity* canvas, const std::string& name, const std::string& scrollName, int count,
             bool career, std::vector<engine::Ref<engine::Button>>& buttons) {
    Entity* g = ui::Panel(w, name, canvas, false, ui::palette::kBackdrop);
    Entity* scroll = w.CreateEntity(scrollName, g);
    ui::Place(scroll, kCentre, {0, -20}, {1160, 260});
    auto* view = scroll->AddComponent<engine::ScrollRect>();
    view->vertical = false;
    auto* groove = scroll->AddComponent<engine::Image>();
    groove->color = engine::Color(0, 0, 0, 0.25f);
    groove->sprite = "groove"; // rounded
    scroll->AddComponent<ScrollChecker>()->x = 0.5f;
    Entity* content = w.CreateEntity("content", scroll);
    auto* contentRect = ui::Place(content, {0, 0.5f}, {0, 0}, {kLevelPitch * static_cast<float>(count), 240});
    contentRect->pivot = {0, 0.5f};
    view->content = contentRect;
    for (int i = 0; i < count; ++i) {
        // Pivoted on its left edge: the list scrolls a tile's pivot to just inside the view's left
        // edge, which must bring the whole tile into view, not only its right half.
        engine::Button* b = ui::LevelTile(w, content, i, career, {0, 0.5f},
                                          {kLevelPitch * static_cast<float>(i) + kLevelGap / 2, 0});
        b->entity()->GetComponent<engine::RectTransform>()->pivot = {0, 0.5f};
        // A lesson's tile lights its stars to the lesson's best.
        if (Entity* stars = career ? b->entity()->Find("stars") : nullptr) {
            auto* best = b->entity()->AddComponent<LessonBestStars>();
            best->level = i;
            for (Entity* star : stars->Children())
                if (auto* image = star->GetComponent<engine::Image>()) best->stars.emplace_back(image);
        }
        buttons.emplace_back(b);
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

    Entity* panel = Child(w, "modeSelectionPanel", canvas);
    m->modeSelectionPanel = panel;
    // A mode card (content/UiCards.h): its name at the top, its icon on a badge, its state and level
    // count below with a bar of the levels open. The screen reads the cards' children by index, so
    // each card adds its pieces in the order it reads.
    auto marks = [&](Entity* card, const std::vector<std::pair<const char*, bool>>& order) {
        Entity* group = Child(w, "marks", card);
        for (const auto& [mark, on] : order) {
            const std::string n = mark;
            const engine::Color c = n == "lockMark"   ? ui::palette::kLocked
                                    : n == "openMark" ? ui::palette::kPrimary
                                                      : ui::palette::kSuccess;
            Mark(w, mark, group, on, {110, 110}, c);
        }
    };
    constexpr float kStateY = -60, kCountY = -100;
    {
        // Career: 0 the level count, 1 the marks, 2 the state word; then the name, the icon, the bar.
        engine::Button* career = ui::ModeCardFace(w, "careerModeBtn", panel, {-380, -20});
        m->careerModeBtn = career;
        Entity* e = career->entity();
        Entity* counter = w.CreateEntity("counter", e);
        ui::Place(counter, kCentre, {0, kCountY}, {300, 36});
        m->levelCounter_mode1 =
            ui::Label(w, "levelCounter_mode1", counter, "", kCentre, {0, 0}, {300, 36}, 24);
        marks(e, {{"completedMark", false}, {"lockMark", true}, {"openMark", true}});
        ui::Label(w, "status", e, "Open", kCentre, {0, kStateY}, {300, 44}, 28);
        ui::ModeCardTitle(w, e, "Learning Mode");
        ui::ModeCardIcon(w, e, "steering", ui::palette::kPrimary);
        m->progress_mode1 = ui::ModeCardProgress(w, e);
    }
    // Parking: 0 the icon, 1 the name, 2 the lock cover, 3 the marks, 4 the state word with the level
    // count (hidden while the mode is locked); then the bar.
    auto parkingModeButton = [&](const std::string& name, const std::string& words,
                                 const std::string& counterName, const std::string& icon, float x) {
        engine::Button* b = ui::ModeCardFace(w, name, panel, {x, -20});
        Entity* e = b->entity();
        ui::ModeCardIcon(w, e, icon, ui::palette::kText);
        ui::ModeCardTitle(w, e, words);
        // Over the icon while the mode is shut: a dark disc with a lock and the word.
        Entity* cover = w.CreateEntity("lockCover", e);
        ui::Place(cover, kCentre, {0, 50}, {156, 156});
        auto* shade = cover->AddComponent<engine::Image>();
        shade->sprite = "circle";
        shade->color = engine::Color(0.04f, 0.06f, 0.1f, 0.92f);
        shade->raycastTarget = false;
        ui::Icon(w, "lock", cover, "lock", kCentre, {0, 22}, 56, ui::palette::kLocked);
        ui::Label(w, "lockedText", cover, "Locked", kCentre, {0, -34}, {140, 40}, 26)->raycastTarget = false;
        // The screen lights the lock while the mode is shut and the open lock once it opens.
        marks(e, {{"openMark", false}, {"lockMark", false}, {"selectMark", false}});
        engine::Text* word = ui::Label(w, "status", e, "Open", kCentre, {0, kStateY}, {300, 44}, 28);
        word->raycastTarget = false;
        engine::Text* counter =
            ui::Label(w, counterName, word->entity(), "", kCentre, {0, kCountY - kStateY}, {300, 36}, 24);
        counter->raycastTarget = false;
        engine::Image* progress = ui::ModeCardProgress(w, e);
        return std::tuple{b, counter, progress};
    };
    auto [valet, valetCounter, valetProgress] =
        parkingModeButton("valetModeBtn", "Modern Mode", "levelCounter_mode2", "car", 0);
    m->valetModeBtn = valet;
    m->levelCounter_mode2 = valetCounter;
    m->progress_mode2 = valetProgress;
    auto [ease, easeCounter, easeProgress] =
        parkingModeButton("easeParkingModeBtn", "Ease Parking", "levelCounter_mode3", "parking", 380);
    m->easeParkingModeBtn = ease;
    m->levelCounter_mode3 = easeCounter;
    m->progress_mode3 = easeProgress;

    m->careerModeLevels =
        Grid(w, canvas, "careerModeLevels", "careerScroll", careerLevels, true, m->careerModeBtns);
    m->valetModeLevels =
        Grid(w, canvas, "valetModeLevels", "valetScroll", valetLevels, false, m->valetModeBtns);
    m->easeModelLevels =
        Grid(w, canvas, "easeModelLevels", "easeScroll", easeLevels, false, m->easeParkingBtns);

    // Over the grids' backdrops, so it heads the level grids as well as the mode cards.
    m->gameHeading = ui::Label(w, "gameHeading", canvas, "Select Mode", {0.5f, 1}, {0, -60}, {640, 80}, 48);

    Entity* popUp = ui::Panel(w, "unlockPopUp", canvas, false);
    popUp->AddComponent<PanelPop>();
    m->unlockPopUp = popUp;
    ui::Card(w, "unlockCard", popUp, {960, 320}, {0, -7});
    m->descriptionTxt = ui::Label(w, "descriptionTxt", popUp, "", kCentre, {0, 60}, {900, 120}, 34);
    m->popUpCloseBtn = ui::Button(w, "popUpCloseBtn", popUp, "OK", kCentre, {0, -100});
    m->backBtn = ui::Button(w, "backBtn", canvas, "Back", {0, 1}, {90, -50}, {150, 70});

    Entity* cover = ui::Panel(w, "loadingScreen", canvas, false, ui::palette::kBackdrop);
    cover->AddComponent<CoverFade>();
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
