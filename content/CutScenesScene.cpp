// "CutScenes": the chosen lesson's objectives panel, its short sequence in the city and the loading
// screen before the drive; and the sequences themselves, one per lesson, read from cutscenes.json.
//
// Index of this file:
// - The data of cutscenes.json
// - Building sequences and objective rows
// - The scene
// - Registering the sequences
#include "content/KeyboardShortcuts.h"
#include "content/SceneBuilders.h"

#include "content/City.h"
#include "content/GameData.h"
#include "content/ModelKit.h"
#include "content/Ui.h"

#include "cameras/SmoothFollowCam.h"
#include "core/GlobalManager.h"
#include "core/SpawnerObjects.h"
#include "cutscenes/CutScene.h"
#include "cutscenes/CutSceneController.h"
#include "cutscenes/DelayInCarCutScene.h"
#include "effects/AutoTyping.h"
#include "effects/PanelBlur.h"
#include "engine/Assets.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/PrimitiveType.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/CoverFade.h"
#include "frontend/PanelPop.h"
#include "spline/SplineMover.h"
#include "spline/SplinePath.h"

#include <iterator>
#include <set>
#include <vector>

namespace content {

namespace {

using engine::Entity;
using engine::Vector2;
using engine::Vector3;
using engine::World;

// The daylight the city is lit with; the night lesson's sequence turns it black, so every visit
// starts from day again.
const engine::Color kDayAmbient(0.212f, 0.227f, 0.259f, 1);

// ==== The data of cutscenes.json ====

struct ObjectiveRowLayout {
    // Asset path the row template is registered under. It must equal the catalogue's objTemplate,
    // which RegisterCutSceneAssets checks.
    std::string path;
    Vector2 pictureSize{72, 72};
    // Distance from one row to the next. With pictures 72 high, the default 84 leaves a gap of 12
    // between rows.
    float pitch = 84;
    float textWidth = 740;
    int fontSize = 24;
};

struct SequenceVehicle {
    std::string name;
    engine::Color color = engine::Color::White();
    float speed = 8;
    // Holds at least two points once parsed. The builders rely on that when they take points[0]
    // and points[1] for the starting direction.
    std::vector<Vector3> points;
    bool smooth = false;
    bool delayed = true; // sets off a second after OK; otherwise already moving when the sequence starts
    // Width, height and length. The height leaves out the ground clearance added in BuildVehicle,
    // so a car 1.5 high reaches 1.8 above its own origin.
    Vector3 size{1.9f, 1.5f, 4.4f};
};

struct SequenceProp {
    std::string name;
    engine::PrimitiveType shape = engine::PrimitiveType::Cube;
    Vector3 position{0, 0, 0};
    Vector3 size{1, 1, 1};
    engine::Color color = engine::Color::White();
};

struct SequenceCamera {
    enum class Mode { Fixed, Follow };
    std::string name;
    Mode mode = Mode::Fixed;
    Vector3 position{0, 10, 0};
    Vector3 lookAt{0, 0, 0};
    std::vector<Vector3> path; // a fixed camera may glide along this, keeping its look
    // Read only when path has points, and then it must be above 0.
    float speed = 0;
    std::string target; // follow: the vehicle followed
    float distance = 10;
    float height = 4;
    float fieldOfView = 60;
};

struct LessonSequence {
    int level = 0;
    float cutSceneTime = 0;
    std::vector<SequenceVehicle> vehicles;
    std::vector<SequenceProp> props;
    std::vector<SequenceCamera> cameras;
};

using engine::JsonIn;

// Cameras, vehicles and props stay within a few hundred metres of the lesson; anything beyond a
// town's reach is a typing error.
constexpr float kCutSceneMaxMetres = 100000;

// A name that must be there and not be empty.
std::string Name(const JsonIn& j) {
    const std::string name = j.String();
    if (j.IsString() && name.empty()) j.Fault("expected a name");
    return name;
}

Vector3 CutSceneVec(const JsonIn& j, const Vector3& fallback) {
    return j.Vec3(fallback, kCutSceneMaxMetres);
}

std::vector<Vector3> Points(const JsonIn& j) {
    std::vector<Vector3> out;
    if (!j.Present()) return out;
    if (!j.IsArray() || j.Size() < 2) {
        j.Fault("needs at least two points");
        return out;
    }
    for (size_t i = 0; i < j.Size(); ++i)
        out.push_back(CutSceneVec(j[i], Vector3(0)));
    return out;
}

// A colour is [r, g, b] of 0..1 and opaque.
engine::Color Rgb(const JsonIn& j, const engine::Color& fallback) {
    if (j.Present() && (!j.IsArray() || j.Size() != 3)) {
        j.Fault("expected [r, g, b]");
        return fallback;
    }
    return j.Colour(fallback);
}

ObjectiveRowLayout Row(const JsonIn& j) {
    ObjectiveRowLayout row;
    if (!j.ExpectObject()) return row;
    row.path = Name(j.Need("path"));
    row.pictureSize = j["pictureSize"].Vec2(row.pictureSize, 4096);
    row.pitch = j["pitch"].Positive(row.pitch, 4096);
    row.textWidth = j["textWidth"].Positive(row.textWidth, 4096);
    row.fontSize = j["fontSize"].Int(row.fontSize, 6, 200);
    return row;
}

SequenceVehicle Vehicle(const JsonIn& j) {
    SequenceVehicle v;
    v.name = Name(j.Need("name"));
    v.color = Rgb(j["color"], v.color);
    v.speed = j.Need("speed").Positive(v.speed, 100);
    v.points = Points(j.Need("points"));
    v.smooth = j["smooth"].Bool(v.smooth);
    v.delayed = j["delayed"].Bool(v.delayed);
    v.size = CutSceneVec(j["size"], v.size);
    return v;
}

SequenceProp Prop(const JsonIn& j) {
    SequenceProp p;
    p.name = Name(j.Need("name"));
    const std::string shape = j["shape"].OneOf({"cube", "cylinder", "sphere"}, "cube");
    p.shape = shape == "cylinder" ? engine::PrimitiveType::Cylinder
              : shape == "sphere" ? engine::PrimitiveType::Sphere
                                  : engine::PrimitiveType::Cube;
    p.position = CutSceneVec(j.Need("position"), p.position);
    p.size = CutSceneVec(j["size"], p.size);
    p.color = Rgb(j["color"], p.color);
    return p;
}

SequenceCamera Camera(const JsonIn& j, const std::set<std::string>& vehicles) {
    SequenceCamera c;
    c.name = Name(j.Need("name"));
    const std::string mode = j.Need("mode").OneOf({"fixed", "follow"}, "fixed");
    c.fieldOfView = j["fieldOfView"].Float(c.fieldOfView, 1, 179);
    if (mode == "follow") {
        c.mode = SequenceCamera::Mode::Follow;
        c.target = Name(j.Need("target"));
        c.distance = j["distance"].Positive(c.distance, 1000);
        c.height = j["height"].Float(c.height, -1000, 1000);
        if (!c.target.empty() && !vehicles.count(c.target))
            j["target"].Fault("follows '" + c.target + "', which is no vehicle here");
        return c;
    }
    c.mode = SequenceCamera::Mode::Fixed;
    c.position = CutSceneVec(j.Need("position"), c.position);
    c.lookAt = CutSceneVec(j.Need("lookAt"), c.lookAt);
    c.path = Points(j["path"]);
    if (!c.path.empty()) c.speed = j.Need("speed").Positive(0, 1000);
    return c;
}

LessonSequence Sequence(const JsonIn& j) {
    LessonSequence s;
    s.level = j.Need("level").Count(0, 1000);
    s.cutSceneTime = j.Need("cutSceneTime").Float(0, 0, 600);
    std::set<std::string> names;
    auto unique = [&](const std::string& name, const JsonIn& where) {
        if (!names.insert(name).second) where.Fault("a second entity is named '" + name + "'");
    };
    // Each list's items as objects, read by `each`.
    auto list = [&](const char* key, auto each) {
        const JsonIn items = j[key];
        if (!items.Present() || !items.ExpectList()) return;
        for (size_t i = 0; i < items.Size(); ++i)
            if (items[i].ExpectObject()) each(items[i]);
    };
    list("vehicles", [&](const JsonIn& v) {
        s.vehicles.push_back(Vehicle(v));
        unique(s.vehicles.back().name, v);
    });
    list("props", [&](const JsonIn& p) {
        s.props.push_back(Prop(p));
        unique(s.props.back().name, p);
    });
    std::set<std::string> vehicles;
    for (const auto& v : s.vehicles)
        vehicles.insert(v.name);
    list("cameras", [&](const JsonIn& c) {
        s.cameras.push_back(Camera(c, vehicles));
        unique(s.cameras.back().name, c);
    });
    if (s.cutSceneTime > 0 && s.cameras.empty()) j.Fault("a sequence that plays needs a camera");
    return s;
}

// ==== Building sequences and objective rows ====

engine::Quaternion Facing(const Vector3& from, const Vector3& to) {
    Vector3 d = to - from;
    // Height is dropped so that a car on a slope keeps level and only turns. From (0, 0, 0) to (3,
    // 5, 4) the direction becomes (3, 0, 4), normalized to (0.6, 0, 0.8).
    d.y = 0;
    // Two points on the same spot, or one directly above the other, leave no horizontal direction.
    // Normalizing that would divide by zero, so +Z is used instead.
    return engine::QuaternionLookRotation(glm::length(d) > 1e-4f ? glm::normalize(d) : Vector3(0, 0, 1));
}

// Makes one coloured primitive under parent. The colour is set only if the primitive has a
// MeshRenderer.
Entity* Block(World& w, const std::string& name, Entity* parent, engine::PrimitiveType shape,
              const Vector3& localPosition, const Vector3& scale, const engine::Color& color) {
    Entity* e = engine::CreatePrimitive(w, shape, name, parent);
    e->transform.localPosition = localPosition;
    e->transform.localScale = scale;
    if (auto* r = e->GetComponent<engine::MeshRenderer>()) r->material()->SetColor(color);
    return e;
}

// A vehicle of the sequence: a body and a cabin on its own path, set off by DelayInCarCutScene a
// second after OK unless it is already under way when the sequence starts.
void BuildVehicle(World& w, Entity* timeline, const SequenceVehicle& v) {
    auto* path = w.CreateEntity(v.name + "Path", timeline)->AddComponent<spline::SplinePath>();
    path->points = v.points;
    path->pathType = v.smooth ? spline::PathType::Smooth : spline::PathType::Linear;

    Entity* car = w.CreateEntity(v.name, timeline);
    car->transform.localPosition = v.points.front();
    car->transform.localRotation = Facing(v.points[0], v.points[1]);
    // What it is goes by its name: a person walks, the ship and the truck are theirs, a learner drives
    // the first car, any other car one of the rest in its own colour.
    auto named = [&](const char* word) { return v.name.find(word) != std::string::npos; };
    if (named("Pedestrian")) {
        PersonModel(w, "Person", car, static_cast<uint32_t>(v.name.size() * 7 + v.points.size()), car);
    } else if (named("Ship")) {
        const engine::Model& ship = *ModelAt("Town/Ship");
        PlaceScenery(w, "Town/Ship", "Ship", car, {0, 0, v.size.z / 2}, 0, FitScale(ship, v.size));
    } else {
        static const char* const cars[] = {"Cars/Sedan", "Cars/Estate", "Cars/SUV", "Cars/Coupe", "Cars/Van"};
        const std::string model = named("Truck")     ? "Traffic/DeliveryTruck"
                                  : named("Bus")     ? "Traffic/Bus"
                                  : named("Learner") ? "Cars/Hatchback"
                                                     : cars[v.name.size() % std::size(cars)];
        FittedVehicle(w, model, "Body", car, v.size, &v.color);
    }
    auto* mover = car->AddComponent<spline::SplineMover>();
    mover->path = path;
    mover->speed = v.speed;
    if (v.delayed) {
        mover->SetEnabled(false);
        car->AddComponent<DelayInCarCutScene>()->pathMover = mover;
    }
}

void BuildCamera(World& w, Entity* timeline, const SequenceCamera& c, int depth,
                 const std::vector<SequenceVehicle>& vehicles) {
    Entity* e = w.CreateEntity(c.name, timeline);
    auto* camera = e->AddComponent<engine::Camera>();
    camera->fieldOfView = c.fieldOfView;
    camera->depth = static_cast<float>(depth); // over the scene's own camera while the sequence plays
    if (c.mode == SequenceCamera::Mode::Follow) {
        Entity* target = timeline->Find(c.target);
        const SequenceVehicle* followed = nullptr;
        for (const auto& v : vehicles)
            if (v.name == c.target) followed = &v;
        if (followed) {
            // Starts where the follow settles, so the first picture does not swing in.
            const Vector3 start = followed->points[0];
            Vector3 back = followed->points[1] - start;
            back.y = 0;
            back = glm::length(back) > 1e-4f ? glm::normalize(back) : Vector3(0, 0, 1);
            e->transform.localPosition = start - back * c.distance + Vector3(0, c.height, 0);
            e->transform.LookAt(start);
        }
        auto* follow = e->AddComponent<SmoothFollowCam>();
        follow->target = target;
        follow->distance = c.distance;
        follow->height = c.height;
        follow->rotationDamping = 3;
        follow->heightDamping = 2;
        return;
    }
    e->transform.localPosition = c.position;
    e->transform.LookAt(c.lookAt);
    if (c.path.empty()) return;
    auto* path = w.CreateEntity(c.name + "Path", timeline)->AddComponent<spline::SplinePath>();
    path->points = c.path;
    auto* glide = e->AddComponent<spline::SplineMover>();
    glide->path = path;
    glide->speed = c.speed;
    glide->orientToPath = false;
}

// The lesson's sequence asset: CutScene on the root; its inactive "TimeLine" child holds the vehicles,
// props, cameras and a skip control, and plays while active.
Entity* BuildSequence(World& w, Entity* parent, const LessonSequence& s, const std::string& skipLabel) {
    Entity* root = w.CreateEntity("CutScene", parent);
    auto* sequence = root->AddComponent<CutScene>();
    sequence->cutSceneTime = s.cutSceneTime;
    Entity* timeline = w.CreateEntity("TimeLine", root);
    timeline->SetActive(false);
    sequence->TimeLineData = timeline;

    for (const auto& v : s.vehicles)
        BuildVehicle(w, timeline, v);
    for (const auto& p : s.props) {
        // Bollards are the parking's; other props stay the plain shapes they are (coins, markers).
        if (p.name.rfind("Bollard", 0) == 0 && p.shape == engine::PrimitiveType::Cylinder) {
            // A cylinder shape is twice its size high round its middle; the model stands on its foot.
            PlaceScenery(w, "Parking/Bollard", p.name, timeline, p.position - Vector3(0, p.size.y, 0), 0,
                         {p.size.x / 0.3f, p.size.y * 2, p.size.z / 0.3f});
            continue;
        }
        Block(w, p.name, timeline, p.shape, p.position, p.size, p.color);
    }
    int depth = 1;
    for (const auto& c : s.cameras)
        BuildCamera(w, timeline, c, depth++, s.vehicles);

    if (s.cutSceneTime > 0 && !skipLabel.empty()) {
        Entity* canvas = ui::MakeCanvas(w, "SkipCanvas");
        canvas->SetParent(timeline);
        engine::Button* skip = ui::Button(w, "skipBtn", canvas, skipLabel, {1, 0}, {-130, 60}, {180, 64});
        engine::Ref<CutScene> self(sequence);
        skip->onClick.AddListener([self] {
            if (CutScene* c = self.Get()) c->CutSceneEnd();
        });
        canvas->AddComponent<KeyboardShortcuts>()->Bind("escape", {skip});
        ui::MarkExits(canvas, {"skipBtn"});
    }
    return root;
}

// The objective row: the picture, and beside it a frame whose first child carries the guide text.
// Rows stack downwards in the order the panel receives them.
Entity* BuildObjectiveRow(World& w, Entity* parent, const ObjectiveRowLayout& row) {
    int index = 0;
    if (CutSceneController* c = CutSceneController::ins.Get())
        if (Entity* panel = c->objtivePanel.Get(); panel && panel->ChildCount() > 0)
            if (Entity* content = panel->GetChild(0); content->ChildCount() > 0)
                index = content->GetChild(0)->ChildCount();
    Entity* e = w.CreateEntity("ObjectiveRow", parent);
    ui::Place(e, {0, 1}, {20 + row.pictureSize.x / 2, -row.pitch / 2 - row.pitch * static_cast<float>(index)},
              row.pictureSize);
    e->AddComponent<engine::Image>();
    Entity* frame = w.CreateEntity("Frame", e);
    ui::Place(frame, {1, 0.5f}, {16 + row.textWidth / 2, 0}, {row.textWidth, row.pictureSize.y});
    frame->AddComponent<engine::Image>()->color = engine::Color(1, 1, 1, 0.06f);
    engine::Text* text = ui::Label(w, "guideTxt", frame, "", kCentre, {0, 0}, {0, 0}, row.fontSize);
    ui::Fill(text->entity());
    text->alignment = engine::TextAnchor::MiddleLeft;
    return e;
}

} // namespace

// ==== The scene ====

void BuildCutScenes(World& w) {
    engine::RenderSettings::ambientLight = kDayAmbient;
    auto catalogue = SpawnerObjects::Get();
    if (!catalogue) engine::Log::Error("Content: no level catalogue registered; the objectives stay empty");

    BuildCity(w, false);
    Entity* sun = w.CreateEntity("Sun");
    sun->transform.SetEulerAngles({50, -30, 0});
    sun->AddComponent<engine::Light>()->intensity = 1.1f;
    Entity* view = w.CreateEntity("SceneCamera");
    view->tag = "MainCamera";
    view->transform.localPosition = {0, 160, -330};
    view->transform.LookAt({0, 0, -60});
    view->AddComponent<engine::Camera>();

    Entity* canvas = ui::MakeCanvas(w);
    Entity* panel = ui::Panel(w, "objtivePanel", canvas, false);
    // The cutscene's town softens behind the objectives (whichever of its cameras shows it), which
    // pop in and type themselves in.
    for (engine::Camera* camera : w.FindObjectsOfType<engine::Camera>(true))
        camera->entity()->AddComponent<PanelBlur>()->panels.emplace_back(panel);
    panel->AddComponent<PanelPop>();
    Entity* content = ui::Box(w, "Content", panel, true, {980, 600});
    Entity* rows = w.CreateEntity("Rows", content); // the container the rows are added to
    ui::Place(rows, kCentre, {0, -10}, {900, 340});
    ui::Label(w, "objectivesTitle", content,
              "Lesson " + std::to_string(GlobalManager::Instance().careerlevelNumber + 1), {0.5f, 1},
              {0, -45}, {900, 60}, 40);
    // Two lines of it fit its box at any scale (the font's line height rounds up on bigger screens).
    engine::Text* objective = ui::Label(w, "objtiveTxt", panel, "", kCentre, {0, 195}, {900, 70}, 28);
    auto* typing = objective->entity()->AddComponent<AutoTyping>();
    typing->reveal = true;
    typing->speed = 60;
    engine::Button* ok = ui::Button(w, "objtiveBtn", panel, "OK", kCentre, {0, -250});
    canvas->AddComponent<KeyboardShortcuts>()->Bind("return", {ok});

    Entity* loading = ui::Panel(w, "loadingScreen", canvas, false, ui::palette::kBackdrop);
    loading->AddComponent<CoverFade>();
    ui::Label(w, "loadingText", loading, "Loading...", kCentre, {0, 20}, {800, 80}, 44);
    std::string hint;
    if (auto data = engine::Assets::Load<FrontendData>(FrontendData::kAssetPath);
        data && !data->loadingHints.empty())
        hint = data->loadingHints[static_cast<size_t>(GlobalManager::Instance().careerlevelNumber) %
                                  data->loadingHints.size()];
    ui::Label(w, "hintText", loading, hint, {0.5f, 0}, {0, 90}, {1100, 50}, 26);
    // How each panel is left, for the screen audit.
    ui::MarkExits(canvas, {"objtivePanel/objtiveBtn"});
    ui::MarkTransient(canvas, {"loadingScreen"});

    auto* controller = w.CreateEntity("CutSceneController")->AddComponent<CutSceneController>();
    controller->scriptableObject = catalogue;
    controller->loadingScreen = loading;
    controller->objtivePanel = panel;
    controller->objtiveTxt = objective;
    controller->objtiveBtn = ok;
}

// ==== Registering the sequences ====

bool RegisterCutSceneAssets(const std::string& dir) {
    std::string path;
    engine::JsonFaults faults("cutscenes.json");
    const std::optional<engine::JsonData> doc = ReadDataDocument(dir, faults, &path);
    ObjectiveRowLayout row;
    std::string skipLabel;
    std::vector<LessonSequence> sequences;
    std::set<int> levels;
    if (doc) {
        const JsonIn j(*doc, faults);
        row = Row(j.Need("objectiveRow"));
        skipLabel = j["skipLabel"].String();
        const JsonIn list = j["sequences"];
        if (list.Present() && list.ExpectList())
            for (size_t i = 0; i < list.Size(); ++i) {
                if (!list[i].ExpectObject()) continue;
                LessonSequence sequence = Sequence(list[i]);
                if (!levels.insert(sequence.level).second)
                    list[i].Fault("a second sequence for lesson " + std::to_string(sequence.level));
                sequences.push_back(std::move(sequence));
            }
    }
    // The sequences are all or nothing: the cameras and vehicles of one refer to each other.
    if (!faults.Empty()) {
        faults.LogAll("Content: ");
        return false;
    }

    engine::Assets::RegisterTemplate(
        row.path, [row](World& w, Entity* parent) { return BuildObjectiveRow(w, parent, row); });
    for (const LessonSequence& s : sequences)
        engine::Assets::RegisterTemplate(
            CutSceneController::CutScenePath(s.level),
            [s, skipLabel](World& w, Entity* parent) { return BuildSequence(w, parent, s, skipLabel); });

    // Every lesson can reach this scene (next level and replay come back here), so each needs its
    // sequence, and the catalogue must name the row template registered here.
    bool ok = true;
    if (auto catalogue = SpawnerObjects::Get()) {
        if (catalogue->objTemplate != row.path) {
            engine::Log::Error("Content: catalogue.json's objTemplate '" + catalogue->objTemplate +
                               "' is not the objective row '" + row.path + "' of " + path);
            ok = false;
        }
        for (size_t level = 0; level < catalogue->levelsInfo.size(); ++level)
            if (!levels.count(static_cast<int>(level))) {
                engine::Log::Error("Content: " + path + " has no sequence for lesson " +
                                   std::to_string(level));
                ok = false;
            }
        for (int level : levels)
            if (level >= static_cast<int>(catalogue->levelsInfo.size())) {
                engine::Log::Error("Content: " + path + " has a sequence for lesson " +
                                   std::to_string(level) + ", which the catalogue does not have");
                ok = false;
            }
    } else {
        engine::Log::Error("Content: no level catalogue to check " + path + " against");
        ok = false;
    }
    return ok;
}

} // namespace content
