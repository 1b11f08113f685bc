// CarBehavior: lamps, wipers, cruise control, finish camera, driver models and contact reactions.
//
// Index of this file:
// - Hooks
// - Lamps
// - Contacts
#include "career/CarBehavior.h"

#include "career/DirectionalArrow.h"
#include "career/GameManager.h"
#include "career/ParkingSceneLink.h"
#include "career/RuleFeedback.h"
#include "career/UIManager.h"

#include "audio/SoundManager.h"
#include "core/GlobalManager.h"

#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "vehicle/CarController.h"
#include "vehicle/PedalInput.h"

#include <algorithm>
#include <cmath>

namespace {

// Runs one car's switchable equipment and turns its contacts into level results. A set gameManager
// means a career level, where touching a parking spot wins at once; without one, ParkingSceneLink
// receives the results. Trigger contacts are counted per volume in touching_, and a bay remembered
// in bay_ is then judged at each physics step until the car has stopped inside it or left it. The
// lamp methods move the lamp entities, their flags, the on-screen marks and the ticking sound
// together. Start has to run first, since it fills rb and gameManager, on which the contact
// handling depends.
constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kIndicatorLesson = 1;
constexpr int kNightLesson = 8;
constexpr float kFeedbackTime = 1.0f;
constexpr float kConfettiDelay = 0.05f;
// Seconds a struck traffic car goes without its tag. During that time TrafficEntityOf does not
// match it as traffic, so touching it again brings no second fine.
constexpr float kTrafficTagPause = 5.0f;
constexpr float kValetSpotDrag = 100.0f;
constexpr float kHurdleDrag = 1000.0f;
constexpr float kLifterDrag = 1000.0f;

const char* const kTrafficTag = "TrafficCar";

// Accepts null, so callers can pass optional scene references straight from Ref::Get.
void SetActive(engine::Entity* e, bool value) {
    if (e) e->SetActive(value);
}

// A child by index, or nullptr when the entity has fewer children (an authoring gap, not a crash).
engine::Entity* ChildOf(engine::Entity* parent, int index) {
    // Only the upper bound is checked, so index must not be negative. A parent with two children
    // gives null for index 2.
    return parent && index < parent->ChildCount() ? parent->GetChild(index) : nullptr;
}

engine::Entity* EntityOf(engine::Component* c) {
    return c ? c->entity() : nullptr;
}

// Each link from component to entity to child may be missing; the call then does nothing, which
// lets callers address button children without checks of their own.
void SetChildActive(engine::Component* c, int index, bool value) {
    SetActive(ChildOf(EntityOf(c), index), value);
}

void SetInteractable(engine::Button* b, bool value) {
    if (b) b->interactable = value;
}

void SetText(engine::Text* t, const std::string& value) {
    if (t) t->text = value;
}

void SetColor(engine::Image* i, const engine::Color& c) {
    if (i) i->color = c;
}

// Read afresh on each call rather than kept, and null when there is no sound manager, so callers
// test the result.
SoundManager* Sound() {
    return SoundManager::Instance.Get();
}

// The traffic car of a contact: the touched collider's entity, or the body it belongs to.
engine::Entity* TrafficEntityOf(const engine::Collision& c, bool tagged) {
    // With tagged true this accepts only entities carrying the traffic tag, with false only those
    // lacking it; null never matches.
    auto matches = [tagged](engine::Entity* e) { return e && (e->CompareTag(kTrafficTag) == tagged); };
    if (matches(c.entity)) return c.entity;
    // The touched collider may sit on a child without the tag while the entity holding the
    // rigidbody carries it, so the body is tried second.
    engine::Entity* body = c.rigidbody ? c.rigidbody->entity() : nullptr;
    if (body != c.entity && matches(body)) return body;
    return nullptr;
}

} // namespace

// ==== Hooks ====

void CarBehavior::OnEnable() {
    // Looked up again at each enabling and overwritten, unlike the references Start fills only
    // when they are empty.
    wiperAnimator = entity()->GetComponentInChildren<engine::Animator>(true);
    if (engine::Animator* wipers = wiperAnimator.Get()) wipers->SetBool("Move_Stop", true);
}

void CarBehavior::Start() {
    // Authored references win; the lookups here only fill empty ones. gameManager and rb are
    // overwritten in any case.
    if (!directionalArrow) directionalArrow = entity()->GetComponentInChildren<DirectionalArrow>(true);
    if (!carController) carController = GetComponent<vehicle::CarController>();
    // Stays empty when no game manager exists, and that emptiness is how the contact and headlight
    // code recognises a parking level.
    gameManager = GameManager::ins;
    if (!gameFinishMusic) gameFinishMusic = GetComponent<engine::AudioSource>();
    rb = GetComponent<engine::Rigidbody>();

    SetActive(finalCamera.Get(), false);
    SetActive(driverFullBody.Get(), true);
    SetActive(driverHand.Get(), false);
    // The indicator tick loops on this shared source, so a loop left on would make the next button
    // click repeat.
    if (SoundManager* sound = Sound())
        if (engine::AudioSource* button = sound->buttonSource.Get()) button->loop = false;
}

// Finishes what OnParkingSpot began. Entering the bay raises one event, usually while the car
// still rolls, so standing still has to be polled here. Leaving the bay forgets it, and driving in
// again starts the judging anew.
void CarBehavior::FixedUpdate() {
    engine::Collider* bay = bay_.Get();
    if (!bay) return;
    if (!IsTouching(bay)) {
        bay_ = nullptr; // driven out again before it stood still
        return;
    }
    if (!ParkedIn(bay)) return;
    // Cleared before the win is reported, so the next physics step returns at the top and
    // LevelFinish is not called again for the same stop.
    bay_ = nullptr;
    ParkingSceneLink* link = ParkingSceneLink::Current();
    if (!link) return;
    // A valet drop-off is counted on entry in OnParkingSpot; the bay is counted only here, once
    // the car has come to rest in it.
    if (GlobalManager::Instance().isValetParking) link->CountParkingPoint();
    Celebrate(bay->entity());
    link->LevelFinish();
}

void CarBehavior::Update() {
    engine::Rigidbody* body = rb.Get();
    // The velocity is turned into the car's own space, where z points forward. A car facing world
    // -z and moving at (0, 0, -5) has a local z of 5 and counts as moving forward; standing still
    // gives false.
    movingFrwd = body && transform().InverseTransformDirection(body->velocity).z > 0.0f;
}

void CarBehavior::LateUpdate() {
    if (!isFinalCamOn) return;
    engine::Entity* cam = finalCamera.Get();
    if (!cam) return;
    cam->SetActive(true);
    const engine::Vector3 centre = transform().position();
    cam->transform.LookAt(centre);
    // Circle the car about the world's vertical axis, keeping the camera's gaze on it.
    const float degrees = kFinalCamDegreesPerSecond * engine::Time::fixedDeltaTime();
    // The same turn is applied to the camera's offset and to its rotation, so distance, height and
    // aim are kept. An offset of (0, 2, -5) turned by 90 degrees becomes (-5, 2, 0).
    const engine::Quaternion turn = glm::angleAxis(glm::radians(degrees), engine::Vector3(0, 1, 0));
    cam->transform.SetPosition(centre + turn * (cam->transform.position() - centre));
    cam->transform.SetRotation(turn * cam->transform.rotation());
}

// Sorts volumes by tag and reacts once per visit, however many of the car's colliders enter.
// Volumes with other tags leave before touching_ is changed.
void CarBehavior::OnTriggerEnter(engine::Collider* other) {
    engine::Entity* volume = other ? other->entity() : nullptr;
    if (!volume) return;
    const bool parking = volume->CompareTag("Parking");
    const bool hurdle = volume->CompareTag("Hurdle");
    const bool lifter = volume->CompareTag("Lifter");
    if (!parking && !hurdle && !lifter) return;

    // Several colliders of the car meet the same volume; only the first entry counts. A volume switched
    // off while touched sends no exit, so such entries are dropped here.
    std::erase_if(touching_, [](const Touching& t) { return !t.volume || !t.volume->isActiveAndEnabled(); });
    auto it = std::find_if(touching_.begin(), touching_.end(),
                           [other](const Touching& t) { return t.volume.Get() == other; });
    if (it != touching_.end()) {
        // A further collider of the car inside a known volume only raises the count, so a hurdle
        // met by two colliders fails the level once.
        ++it->count;
        return;
    }
    // A bay must be listed here, because FixedUpdate drops a bay that IsTouching cannot find in
    // the list.
    touching_.push_back({engine::Ref<engine::Collider>(other), 1});

    if (parking) {
        OnParkingSpot(other);
        return;
    }
    // Hazards and lifts belong to the parking levels; a stray one in a career level must not stop the car
    // for good.
    if (gameManager) return;
    ParkingSceneLink* link = ParkingSceneLink::Current();
    engine::Rigidbody* body = rb.Get();
    if (hurdle) {
        if (body) body->drag = kHurdleDrag;
        if (link)
            link->LevelFail();
        else
            engine::Log::Warning("CarBehavior: a hurdle was hit but no parking controller is registered");
        return;
    }
    if (body) body->drag += kLifterDrag;
    // Without a link, or when EaseElevator returns null, the car keeps its parent and only the
    // added drag takes effect.
    if (engine::Entity* elevator = link ? link->EaseElevator() : nullptr) entity()->SetParent(elevator, true);
}

void CarBehavior::OnTriggerExit(engine::Collider* other) {
    auto it = std::find_if(touching_.begin(), touching_.end(),
                           [other](const Touching& t) { return t.volume.Get() == other; });
    // Two colliders inside give a count of 2; the first exit leaves 1 and the second reaches 0 and
    // removes the entry, so the next entry reacts again. Exits of volumes not listed are ignored.
    if (it != touching_.end() && --it->count <= 0) touching_.erase(it);
}

void CarBehavior::OnCollisionEnter(const engine::Collision& collision) {
    engine::Entity* traffic = TrafficEntityOf(collision, true);
    // iscollided holds back further fines until a tagged traffic car ends its contact. Without a
    // game manager there is no fine at all.
    if (!traffic || iscollided || !gameManager) return;
    OnTrafficContact(traffic);
}

void CarBehavior::OnCollisionExit(const engine::Collision& collision) {
    // A car still untagged from the last fine does not end the contact; the next tagged one does.
    if (TrafficEntityOf(collision, true)) iscollided = false;
}

// Points the copied references at the clone's own parts through lookup; otherwise the clone would
// switch the original's lamps and cameras. gameManager is left out because Start assigns it.
void CarBehavior::OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) {
    auto remap = [&lookup]<class T>(engine::Ref<T>& ref) {
        // An empty reference is left alone. A lookup result that is null or of another type
        // empties the reference.
        if (T* target = ref.Get()) ref = dynamic_cast<T*>(lookup(target));
    };
    remap(directionalArrow);
    for (auto& lamp : indicators)
        remap(lamp);
    remap(carController);
    remap(headLights);
    remap(BrakeLight);
    remap(wiperAnimator);
    remap(carBody);
    remap(gameFinishMusic);
    remap(rb);
    remap(particleEffect);
    remap(finalCamera);
    remap(driverHand);
    remap(driverFullBody);
    // Contacts and counted spots describe the original car's situation, so the clone begins with
    // none.
    touching_.clear();
    bay_ = nullptr;
    countedSpots_.clear();
}

void CarBehavior::Inspect(engine::Inspector& in) const {
    in.Field("leftOn", leftOn);
    in.Field("rightOn", rightOn);
    in.Field("isOn", isOn);
    in.Field("headLightOn", headLightOn);
    in.Field("isCruisePress", isCruisePress);
    in.Field("isEmergencyPressed", isEmergencyPressed);
    in.Field("movingFrwd", movingFrwd);
    in.Field("isFinalCamOn", isFinalCamOn);
    in.Field("iscollided", iscollided);
}

engine::Rigidbody* CarBehavior::rigidbody() const {
    // Falls back to a lookup so that callers get the body even before Start has filled rb.
    return rb ? rb.Get() : GetComponent<engine::Rigidbody>();
}

// ==== Lamps ====

bool CarBehavior::InCareerScene() const {
    // Lamp code picks its set of buttons by scene name, whereas contact code goes by gameManager;
    // a change to one test does not affect the other.
    return world().ActiveScene().name == kCareerScene;
}

// Reads the lamp entity's own switch, not leftOn or rightOn. A missing lamp or an index past the
// list counts as unlit; i must not be negative.
bool CarBehavior::LampLit(int i) const {
    engine::Entity* lamp = i < static_cast<int>(indicators.size()) ? indicators[i].Get() : nullptr;
    return lamp && lamp->activeSelf();
}

void CarBehavior::SetLamp(int i, bool lit) {
    if (engine::Entity* lamp = i < static_cast<int>(indicators.size()) ? indicators[i].Get() : nullptr)
        lamp->SetActive(lit);
    // Without a lamp entity the flag still follows the switch, so the rule checks see the driver's intent.
    (i == kLeft ? leftOn : rightOn) = lit;
}

void CarBehavior::StartTick() {
    SoundManager* sound = Sound();
    if (!sound) return;
    // The loop is set before the sound starts, so the tick repeats until StopTick ends it.
    if (engine::AudioSource* button = sound->buttonSource.Get()) button->loop = true;
    if (sound->soundHolder) sound->PlayButtonSFX(sound->soundHolder->sfxSounds.indicatorSound);
}

void CarBehavior::StopTick() {
    SoundManager* sound = Sound();
    if (!sound) return;
    if (engine::AudioSource* button = sound->buttonSource.Get()) button->loop = false;
    // Silences sound effects in general, not just the tick.
    sound->StopAllSFX();
}

void CarBehavior::ShowMarks(bool left, bool right) {
    if (InCareerScene()) {
        if (UIManager* ui = UIManager::ins.Get()) {
            // Child 2 of an indicator button is its lit mark, in the career UI as well as on the
            // parking buttons below.
            SetChildActive(ui->leftIndic.Get(), 2, left);
            SetChildActive(ui->rightIndic.Get(), 2, right);
        }
    } else if (ParkingSceneLink* link = ParkingSceneLink::Current()) {
        SetChildActive(link->LeftIndicatorButton(), 2, left);
        SetChildActive(link->RightIndicatorButton(), 2, right);
    }
}

void CarBehavior::SetHazardInteractable(bool interactable) {
    // The career scene has no hazard button handled here, so Indicators can call this in either
    // mode.
    if (InCareerScene()) return;
    if (ParkingSceneLink* link = ParkingSceneLink::Current())
        SetInteractable(link->EmergencyButton(), interactable);
}

// Both holds must go: a kinematic body ignores forces, and a high drag would keep a dynamic one
// almost still.
void CarBehavior::ReleaseCar() {
    if (engine::Rigidbody* body = rb.Get()) {
        body->drag = kReleasedDrag;
        body->isKinematic = false;
    }
}

// Acts as a toggle per side. Pressing the lit side puts it out; pressing the other side moves the
// light over, so one press never leaves both lamps lit. Example: with left lit, a right press
// finds the right lamp unlit, lights it, clears left, shows only the right mark and locks the
// hazard button.
void CarBehavior::Indicators(int i) {
    if (i != kLeft && i != kRight) return;
    if (indicators.size() < 2 && !missingLampsReported_) {
        // The flag limits the warning to one per car; the switch carries on with whatever lamps
        // there are.
        missingLampsReported_ = true;
        engine::Log::Warning("CarBehavior: '" + entity()->name + "' has fewer than two indicator lamps");
    }
    const bool career = InCareerScene();
    GameManager* gm = gameManager.Get();

    if (i == kRight) {
        // The indicator lesson holds the car until the right indicator is used.
        if (career && gm && gm->currentLevel == kIndicatorLesson) {
            ReleaseCar();
            if (UIManager* ui = UIManager::ins.Get()) SetChildActive(ui->rightIndic.Get(), 0, false);
        }
        // Kept before the flip, because the branches below ask for the state before this press.
        const bool wasOn = isOn;
        isOn = !isOn;
        if (LampLit(kRight)) {
            SetLamp(kRight, false);
            if (!wasOn) SetLamp(kLeft, false);
            StopTick();
            ShowMarks(false, false);
            SetHazardInteractable(true);
        } else {
            StartTick();
            if (!career && !wasOn)
                if (ParkingSceneLink* link = ParkingSceneLink::Current())
                    SetChildActive(link->RightIndicatorButton(), 0, false);
            SetLamp(kRight, true);
            SetLamp(kLeft, false);
            ShowMarks(false, true);
            // The hazard button stays locked while one side blinks, and is released when the
            // indicator goes out. EmergencyButtonReference locks the indicator buttons in the same
            // way.
            SetHazardInteractable(false);
        }
        return;
    }

    isOn = !isOn;
    if (LampLit(kLeft)) {
        // Both sides are cleared, so leftOn and rightOn end up false whatever they held before.
        SetLamp(kLeft, false);
        SetLamp(kRight, false);
        StopTick();
        ShowMarks(false, false);
        SetHazardInteractable(true);
    } else {
        StartTick();
        SetLamp(kLeft, true);
        SetLamp(kRight, false);
        ShowMarks(true, false);
        SetHazardInteractable(false);
    }
}

void CarBehavior::BothIndicators(bool isActive) {
    for (auto& lamp : indicators)
        SetActive(lamp.Get(), isActive);
    // All three flags follow the hazard state, so a later indicator press starts from matching
    // values.
    leftOn = rightOn = isOn = isActive;
    if (InCareerScene()) {
        if (UIManager* ui = UIManager::ins.Get()) {
            SetChildActive(ui->leftIndic.Get(), 2, false);
            SetChildActive(ui->rightIndic.Get(), 2, false);
        }
        // The tick loops on the button source; leaving the loop on would loop the next button click.
        StopTick();
    }
}

void CarBehavior::EmergencyButtonReference() {
    // Flipped first, since the lamps, the two button pictures and the locks below all derive from
    // the new value. Child 0 shows while the hazard lights are off, child 1 while they are on.
    isEmergencyPressed = !isEmergencyPressed;
    BothIndicators(isEmergencyPressed);
    ParkingSceneLink* link = ParkingSceneLink::Current();
    if (!link) return;
    engine::Button* hazard = link->EmergencyButton();
    SetChildActive(hazard, 0, !isEmergencyPressed);
    SetChildActive(hazard, 1, isEmergencyPressed);
    SetInteractable(link->LeftIndicatorButton(), !isEmergencyPressed);
    SetInteractable(link->RightIndicatorButton(), !isEmergencyPressed);
}

void CarBehavior::ReferenceToHeadLights() {
    headLightOn = !headLightOn;
    // The button comes from the career UI or from the parking link, never both; it may stay null,
    // and the lamps still switch.
    UIManager* ui = gameManager ? UIManager::ins.Get() : nullptr;
    engine::Button* button = ui ? ui->headLight.Get() : nullptr;
    if (!gameManager)
        if (ParkingSceneLink* link = ParkingSceneLink::Current()) button = link->HeadLightButton();

    // Switching off returns here, so the lesson reward below is reached only by switching on.
    if (!headLightOn) {
        SetActive(headLights.Get(), false);
        SetChildActive(button, 2, false);
        return;
    }
    SetChildActive(button, 2, true);
    SetActive(headLights.Get(), true);

    GameManager* gm = gameManager.Get();
    if (!gm || gm->currentLevel != kNightLesson || isCashAdded) return;
    // The night lesson pays once for switching the headlights on, and lets the car go.
    SetChildActive(button, 0, false);
    ReleaseCar();
    // Remembers the payment: switching the lights off and on again stops at the check above and
    // pays nothing.
    isCashAdded = true;
    if (ui)
        if (engine::Image* popup = ui->popupImage.Get(); popup && popup->entity()->activeSelf())
            popup->entity()->SetActive(false);
    gm->StartCoroutine(gm->ShowHideUIRef(), "ShowHideUIRef");
    RuleFeedback::PayReward("Headlights On");
    if (ui) {
        SetText(ui->popUpText.Get(), "Headlights On");
        SetActive(EntityOf(ui->effectImg.Get()), true);
        SetColor(ui->effectImg.Get(), ui->ruleFollowColor);
        SetColor(ui->popupImage.Get(), ui->ruleFollowColor);
        SetActive(ui->flyingCoin.Get(), true);
    }
    // Takes down the coin and the effect image shown just above after one second.
    Invoke("HideUIFromGameManager", kFeedbackTime, [this] { HideUIFromGameManager(); });
}

void CarBehavior::HeadLightOnOff(bool isActive) {
    // Changes the lamps alone; headLightOn and the button's mark keep their values.
    SetActive(headLights.Get(), isActive);
}

void CarBehavior::BrakeLightReference(bool isActive) {
    SetActive(BrakeLight.Get(), isActive);
}

// Cruise control works by locking the accelerator button. Switching it off sets a fixed top speed,
// not the one from before, then unlocks the pedal and clears its input.
void CarBehavior::CruiseController() {
    isCruisePress = !isCruisePress;
    UIManager* ui = UIManager::ins.Get();
    engine::Button* pedal = ui ? ui->accelrator.Get() : nullptr;
    if (isCruisePress) {
        // A locked pedal keeps whatever pressed state it had, so a held throttle stays held.
        SetInteractable(pedal, false);
        return;
    }
    if (vehicle::CarController* car = carController.Get()) car->maxspeed = kCruiseOffMaxSpeed;
    SetInteractable(pedal, true);
    // The pedal may have been locked while held down; clearing it keeps that old press from
    // driving the car on after cruise ends.
    if (pedal)
        if (auto* input = pedal->GetComponent<vehicle::PedalInput>()) input->Clear();
}

void CarBehavior::carBodyMat() {
    // The renderer is expected on the first child of the first child. When it is not there,
    // carBody keeps its earlier value.
    engine::Entity* body = ChildOf(ChildOf(entity(), 0), 0);
    engine::MeshRenderer* renderer = body ? body->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer) {
        engine::Log::Warning("CarBehavior: '" + entity()->name + "' has no body renderer at child 0/0");
        return;
    }
    carBody = renderer;
}

void CarBehavior::HideUIReference() {
    if (UIManager* ui = UIManager::ins.Get()) {
        SetActive(ui->flyingCoin.Get(), false);
        SetActive(EntityOf(ui->effectImg.Get()), false);
    }
}

void CarBehavior::HideUIFromGameManager() {
    HideUIReference();
}

// ==== Contacts ====

engine::Coroutine CarBehavior::ShowConfetti(engine::Entity* ob) {
    // Held as a Ref across the wait and read again afterwards, because the entity could be
    // destroyed meanwhile and a raw pointer would not show it.
    engine::Ref<engine::Entity> target(ob);
    co_await engine::WaitForSeconds(kConfettiDelay);
    SetActive(target.Get(), true);
}

engine::Coroutine CarBehavior::CollisionDelay(engine::Entity* collidedObject) {
    engine::Ref<engine::Entity> other(collidedObject);
    co_await engine::WaitForSeconds(kTrafficTagPause);
    // From here on the car counts as traffic again and can be fined for.
    if (engine::Entity* e = other.Get()) e->tag = kTrafficTag;
}

// Hides the spot's second child and starts its particles after a short delay. spot must not be
// null; having no second child or no particles is fine.
void CarBehavior::Celebrate(engine::Entity* spot) {
    SetActive(ChildOf(spot, 1), false);
    if (engine::Entity* particles = spot->Find("Particles"))
        StartCoroutine(ShowConfetti(particles), "ShowConfetti");
}

// Career levels are won on entry. In parking levels a valet drop-off is counted and the car
// braked, while any other accepted spot becomes bay_ and is left to FixedUpdate to judge.
void CarBehavior::OnParkingSpot(engine::Collider* volume) {
    engine::Entity* spot = volume->entity();
    if (GameManager* gm = gameManager.Get()) {
        Celebrate(spot);
        gm->LevelFinish();
        return;
    }
    ParkingSceneLink* link = ParkingSceneLink::Current();
    if (!link) {
        engine::Log::Warning(
            "CarBehavior: a parking spot was reached but no parking controller is registered");
        return;
    }
    if (GlobalManager::Instance().isValetParking) {
        // Only the spot due next counts, and each one once: the drop-off, then the bay. Backing out of
        // the drop-off and driving in again is not parking in the bay.
        const int reached = link->ParkingPointsReached();
        const std::vector<engine::Ref<engine::Entity>> spots = link->ParkingSpots();
        // With a list of spots, the number already reached is the index of the one due next.
        // Without a list, countedSpots_ serves to reject a repeated drop-off.
        if (!spots.empty()) {
            if (reached < 0 || reached >= static_cast<int>(spots.size()) ||
                spots[static_cast<size_t>(reached)].Get() != spot)
                return;
        } else if (std::any_of(countedSpots_.begin(), countedSpots_.end(),
                               [spot](const engine::Ref<engine::Entity>& s) { return s.Get() == spot; })) {
            return;
        }
        const std::vector<engine::Ref<engine::Entity>> paths = link->ParkingPaths();
        // With two paths and 0 points reached, 0 + 1 differs from 2, so this is the drop-off. With
        // 1 reached, 1 + 1 equals 2 and the spot is treated as the bay.
        if (reached + 1 != static_cast<int>(paths.size())) {
            // The drop-off: brake, show the pop-up and switch to the second path.
            link->CountParkingPoint();
            countedSpots_.emplace_back(spot);
            if (engine::Rigidbody* body = rb.Get()) body->drag = kValetSpotDrag;
            link->ShowPopUp();
            if (paths.size() >= 1) SetActive(paths[0].Get(), false);
            if (paths.size() >= 2) SetActive(paths[1].Get(), true);
            return;
        }
    }
    // The bay: won once the car stands still inside its lines, judged every step while it is in there.
    bay_ = volume;
}

bool CarBehavior::IsTouching(const engine::Collider* volume) const {
    // The active check is needed besides the list, because a volume switched off while touched
    // sends no exit and may still be listed. volume must not be null.
    return volume->isActiveAndEnabled() &&
           std::any_of(touching_.begin(), touching_.end(),
                       [volume](const Touching& t) { return t.volume.Get() == volume; });
}

bool CarBehavior::ParkedIn(const engine::Collider* bay) const {
    const engine::Rigidbody* body = rb.Get();
    if (!body || !bay) return false;
    // Vertical speed is left out, so a car bobbing on its springs can still count as standing. A
    // speed exactly equal to kParkedSpeed passes.
    const engine::Vector3 v(body->velocity.x, 0, body->velocity.z);
    if (glm::length(v) > kParkedSpeed) return false;
    const auto* area = dynamic_cast<const engine::BoxCollider*>(bay);
    const auto* own = GetComponent<engine::BoxCollider>();
    if (!area || !own) return true; // no lines to judge by: standing in the volume is parked
    // The body's four corners on the ground, in the bay's own space, against the bay's box.
    const engine::Transform& bayT = bay->entity()->transform;
    // A bay centred on 0 with size (3, 2, 6) spans x from -1.5 to 1.5 and z from -3 to 3. With the
    // tolerance a corner at x 1.505 passes and one at 1.52 fails; height is not compared.
    const engine::Vector3 lo = area->center - area->size * 0.5f, hi = area->center + area->size * 0.5f;
    constexpr float kLineTolerance = 0.01f;
    for (float sx : {-0.5f, 0.5f})
        for (float sz : {-0.5f, 0.5f}) {
            // A body 1.8 wide and 4.2 long has corners at 0.9 and 2.1 either side of its centre.
            // The bay is a convex box, so four corners inside mean the whole outline is inside.
            const engine::Vector3 corner =
                own->center + engine::Vector3(sx * own->size.x, 0, sz * own->size.z);
            // Goes from the car's space through the world into the bay's, so a turned bay can be
            // tested with plain x and z limits.
            const engine::Vector3 p = bayT.InverseTransformPoint(transform().TransformPoint(corner));
            if (p.x < lo.x - kLineTolerance || p.x > hi.x + kLineTolerance || p.z < lo.z - kLineTolerance ||
                p.z > hi.z + kLineTolerance)
                return false;
        }
    return true;
}

// Relies on the caller having checked gameManager, which is used here without a test.
void CarBehavior::OnTrafficContact(engine::Entity* traffic) {
    GameManager* gm = gameManager.Get();
    iscollided = true;
    gm->StartCoroutine(gm->ShowHideUIRef(), "ShowHideUIRef");
    UIManager* ui = UIManager::ins.Get();
    if (ui) SetText(ui->popUpText.Get(), "Hit the traffic Vehicle.");

    RuleFeedback::ChargeFine(FineRule::NotCounted, "Hit the traffic Vehicle.");

    // Removing the tag stops this car from being matched as traffic; CollisionDelay, started next,
    // gives it back after the pause.
    traffic->tag = "Untagged";
    StartCoroutine(CollisionDelay(traffic), "CollisionDelay");

    if (ui) {
        SetActive(EntityOf(ui->effectImg.Get()), true);
        SetColor(ui->effectImg.Get(), ui->ruleViolateColor);
        SetColor(ui->popupImage.Get(), ui->ruleViolateColor);
    }
    Invoke("HideUIReference", kFeedbackTime, [this] { HideUIReference(); });
}
