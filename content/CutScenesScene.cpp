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
#include "engine/Assets.h"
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
#include "spline/SplineMover.h"
#include "spline/SplinePath.h"

#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace content {

namespace {

using engine::Entity;
using engine::Vector2;
using engine::Vector3;
using engine::World;
using Json = nlohmann::json;

// The daylight the city is lit with; the night lesson's sequence turns it black, so every visit
// starts from day again.
const engine::Color kDayAmbient(0.212f, 0.227f, 0.259f, 1);

// ==== The data of cutscenes.json ====

struct ObjectiveRowLayout {
    std::string path;
    Vector2 pictureSize{72, 72};
    float pitch = 84;
    float textWidth = 740;
    int fontSize = 24;
};

struct SequenceVehicle {
    std::string name;
    engine::Color color = engine::Color::White();
    float speed = 8;
    std::vector<Vector3> points;
    bool smooth = false;
    bool delayed = true; // sets off a second after OK; otherwise already moving when the sequence starts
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

// Reads the file's values, remembering the first fault with where it was found.
class Reader {
public:
    std::string error;

    bool Fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = where + ": " + what;
        return false;
    }

    bool Number(const Json& j, const char* key, float& out, const std::string& where, bool required) {
        auto it = j.find(key);
        if (it == j.end()) return required ? Fail(where, std::string("no \"") + key + "\"") : true;
        if (!it->is_number()) return Fail(where, std::string("\"") + key + "\" is not a number");
        out = it->get<float>();
        return true;
    }
    bool Int(const Json& j, const char* key, int& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_number_integer()) return Fail(where, std::string("\"") + key + "\" is not an integer");
        out = it->get<int>();
        return true;
    }
    bool Bool(const Json& j, const char* key, bool& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_boolean()) return Fail(where, std::string("\"") + key + "\" is not true or false");
        out = it->get<bool>();
        return true;
    }
    bool String(const Json& j, const char* key, std::string& out, const std::string& where, bool required) {
        auto it = j.find(key);
        if (it == j.end()) return required ? Fail(where, std::string("no \"") + key + "\"") : true;
        if (!it->is_string() || it->get<std::string>().empty())
            return Fail(where, std::string("\"") + key + "\" is not a name");
        out = it->get<std::string>();
        return true;
    }
    bool Floats(const Json& v, size_t count, float* out, const std::string& where, const char* key) {
        if (!v.is_array() || v.size() != count)
            return Fail(where, std::string("\"") + key + "\" is not a list of " + std::to_string(count) +
                                   " numbers");
        for (size_t i = 0; i < count; ++i) {
            if (!v[i].is_number()) return Fail(where, std::string("\"") + key + "\" holds a non-number");
            out[i] = v[i].get<float>();
        }
        return true;
    }
    bool Vec3(const Json& j, const char* key, Vector3& out, const std::string& where, bool required) {
        auto it = j.find(key);
        if (it == j.end()) return required ? Fail(where, std::string("no \"") + key + "\"") : true;
        float f[3];
        if (!Floats(*it, 3, f, where, key)) return false;
        out = Vector3(f[0], f[1], f[2]);
        return true;
    }
    bool Vec2(const Json& j, const char* key, Vector2& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        float f[2];
        if (!Floats(*it, 2, f, where, key)) return false;
        out = Vector2(f[0], f[1]);
        return true;
    }
    bool Colour(const Json& j, engine::Color& out, const std::string& where) {
        auto it = j.find("color");
        if (it == j.end()) return true;
        float f[3];
        if (!Floats(*it, 3, f, where, "color")) return false;
        out = engine::Color(f[0], f[1], f[2], 1);
        return true;
    }
    bool Points(const Json& j, const char* key, std::vector<Vector3>& out, const std::string& where,
                bool required) {
        auto it = j.find(key);
        if (it == j.end()) return required ? Fail(where, std::string("no \"") + key + "\"") : true;
        if (!it->is_array() || it->size() < 2)
            return Fail(where, std::string("\"") + key + "\" needs at least two points");
        for (const Json& p : *it) {
            float f[3];
            if (!Floats(p, 3, f, where, key)) return false;
            out.emplace_back(f[0], f[1], f[2]);
        }
        return true;
    }
    template <class F>
    bool List(const Json& j, const char* key, const std::string& where, F each) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_array()) return Fail(where, std::string("\"") + key + "\" is not a list");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& item = (*it)[i];
            const std::string at = where + " " + key + "[" + std::to_string(i) + "]";
            if (!item.is_object()) return Fail(at, "is not an object");
            if (!each(item, at)) return false;
        }
        return true;
    }

    bool Row(const Json& j, ObjectiveRowLayout& row) {
        const std::string at = "objectiveRow";
        return String(j, "path", row.path, at, true) && Vec2(j, "pictureSize", row.pictureSize, at) &&
               Number(j, "pitch", row.pitch, at, false) && Number(j, "textWidth", row.textWidth, at, false) &&
               Int(j, "fontSize", row.fontSize, at);
    }

    bool Vehicle(const Json& j, const std::string& at, SequenceVehicle& v) {
        if (!String(j, "name", v.name, at, true) || !Colour(j, v.color, at) ||
            !Number(j, "speed", v.speed, at, true) || !Points(j, "points", v.points, at, true) ||
            !Bool(j, "smooth", v.smooth, at) || !Bool(j, "delayed", v.delayed, at) ||
            !Vec3(j, "size", v.size, at, false))
            return false;
        if (v.speed <= 0) return Fail(at, "\"speed\" must be above 0");
        return true;
    }

    bool Prop(const Json& j, const std::string& at, SequenceProp& p) {
        std::string shape = "cube";
        if (!String(j, "name", p.name, at, true) || !String(j, "shape", shape, at, false) ||
            !Vec3(j, "position", p.position, at, true) || !Vec3(j, "size", p.size, at, false) ||
            !Colour(j, p.color, at))
            return false;
        if (shape == "cube")
            p.shape = engine::PrimitiveType::Cube;
        else if (shape == "cylinder")
            p.shape = engine::PrimitiveType::Cylinder;
        else if (shape == "sphere")
            p.shape = engine::PrimitiveType::Sphere;
        else
            return Fail(at, "\"shape\" '" + shape + "' is not cube, cylinder or sphere");
        return true;
    }

    bool Camera(const Json& j, const std::string& at, const std::set<std::string>& vehicles,
                SequenceCamera& c) {
        std::string mode;
        if (!String(j, "name", c.name, at, true) || !String(j, "mode", mode, at, true) ||
            !Number(j, "fieldOfView", c.fieldOfView, at, false))
            return false;
        if (mode == "follow") {
            c.mode = SequenceCamera::Mode::Follow;
            if (!String(j, "target", c.target, at, true) || !Number(j, "distance", c.distance, at, false) ||
                !Number(j, "height", c.height, at, false))
                return false;
            if (!vehicles.count(c.target))
                return Fail(at, "follows '" + c.target + "', which is no vehicle here");
            return true;
        }
        if (mode != "fixed") return Fail(at, "\"mode\" '" + mode + "' is not fixed or follow");
        c.mode = SequenceCamera::Mode::Fixed;
        if (!Vec3(j, "position", c.position, at, true) || !Vec3(j, "lookAt", c.lookAt, at, true) ||
            !Points(j, "path", c.path, at, false))
            return false;
        if (!c.path.empty() && (!Number(j, "speed", c.speed, at, true) || c.speed <= 0))
            return Fail(at, "a camera path needs a \"speed\" above 0");
        return true;
    }

    bool Sequence(const Json& j, const std::string& at, LessonSequence& s) {
        auto level = j.find("level");
        if (level == j.end() || !level->is_number_integer() || level->get<int>() < 0)
            return Fail(at, "\"level\" is not a lesson number");
        s.level = level->get<int>();
        if (!Number(j, "cutSceneTime", s.cutSceneTime, at, true)) return false;
        if (s.cutSceneTime < 0) return Fail(at, "\"cutSceneTime\" is negative");
        std::set<std::string> names;
        auto unique = [&](const std::string& name, const std::string& where) {
            return names.insert(name).second || Fail(where, "a second entity is named '" + name + "'");
        };
        if (!List(j, "vehicles", at, [&](const Json& v, const std::string& where) {
                SequenceVehicle vehicle;
                if (!Vehicle(v, where, vehicle) || !unique(vehicle.name, where)) return false;
                s.vehicles.push_back(std::move(vehicle));
                return true;
            }))
            return false;
        if (!List(j, "props", at, [&](const Json& p, const std::string& where) {
                SequenceProp prop;
                if (!Prop(p, where, prop) || !unique(prop.name, where)) return false;
                s.props.push_back(std::move(prop));
                return true;
            }))
            return false;
        std::set<std::string> vehicles;
        for (const auto& v : s.vehicles)
            vehicles.insert(v.name);
        if (!List(j, "cameras", at, [&](const Json& c, const std::string& where) {
                SequenceCamera camera;
                if (!Camera(c, where, vehicles, camera) || !unique(camera.name, where)) return false;
                s.cameras.push_back(std::move(camera));
                return true;
            }))
            return false;
        if (s.cutSceneTime > 0 && s.cameras.empty()) return Fail(at, "a sequence that plays needs a camera");
        return true;
    }
};

// ==== Building sequences and objective rows ====

engine::Quaternion Facing(const Vector3& from, const Vector3& to) {
    Vector3 d = to - from;
    d.y = 0;
    return engine::QuaternionLookRotation(glm::length(d) > 1e-4f ? glm::normalize(d) : Vector3(0, 0, 1));
}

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
    Entity* content = ui::Box(w, "Content", panel, true, {980, 600});
    Entity* rows = w.CreateEntity("Rows", content); // the container the rows are added to
    ui::Place(rows, kCentre, {0, -10}, {900, 340});
    ui::Label(w, "objectivesTitle", content,
              "Lesson " + std::to_string(GlobalManager::Instance().careerlevelNumber + 1), {0.5f, 1},
              {0, -45}, {900, 60}, 40);
    engine::Text* objective = ui::Label(w, "objtiveTxt", panel, "", kCentre, {0, 195}, {900, 70}, 30);
    engine::Button* ok = ui::Button(w, "objtiveBtn", panel, "OK", kCentre, {0, -250});
    canvas->AddComponent<KeyboardShortcuts>()->Bind("return", {ok});

    Entity* loading = ui::Panel(w, "loadingScreen", canvas, false, engine::Color(0.1f, 0.2f, 0.35f, 1));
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
    const Json j = ReadDataJson(dir, "cutscenes.json", &path);
    if (j.is_null()) return false;
    Reader reader;
    ObjectiveRowLayout row;
    auto rowIt = j.find("objectiveRow");
    if (rowIt == j.end() || !rowIt->is_object())
        reader.Fail("objectiveRow", "missing");
    else
        reader.Row(*rowIt, row);
    std::string skipLabel;
    reader.String(j, "skipLabel", skipLabel, "skipLabel", false);
    std::vector<LessonSequence> sequences;
    std::set<int> levels;
    reader.List(j, "sequences", "cutscenes.json", [&](const Json& s, const std::string& at) {
        LessonSequence sequence;
        if (!reader.Sequence(s, at, sequence)) return false;
        if (!levels.insert(sequence.level).second)
            return reader.Fail(at, "a second sequence for lesson " + std::to_string(sequence.level));
        sequences.push_back(std::move(sequence));
        return true;
    });
    if (!reader.error.empty()) {
        engine::Log::Error("Content: " + path + ": " + reader.error);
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
