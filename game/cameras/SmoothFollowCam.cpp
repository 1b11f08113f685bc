// SmoothFollowCam: heading and height are damped; the position follows at the damped heading.
#include "cameras/SmoothFollowCam.h"

#include "engine/Inspector.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace {

float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Takes the short way round, so 350 to 10 turns through 0.
float LerpAngle(float a, float b, float t) {
    // fmod leaves delta between -360 and 360, so one correction is enough: 350 to 10 gives -340,
    // then 20, and half way returns 360.
    float delta = std::fmod(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return a + delta * std::clamp(t, 0.0f, 1.0f);
}

} // namespace

void SmoothFollowCam::Start() {
    if (target) playerRigid = target->GetComponent<engine::Rigidbody>();
}

void SmoothFollowCam::LateUpdate() {
    engine::Entity* car = target.Get();
    if (!car) return;
    engine::Transform& cam = entity()->transform;
    const engine::Transform& t = car->transform;
    const float dt = engine::Time::deltaTime();

    // Signed speed along the car's nose: reversing is negative, and without a body it is 0.
    speed = playerRigid ? glm::dot(playerRigid->velocity, t.forward()) * kMetresPerSecondToKmh : 0.0f;
    float wantedHeading = t.eulerAngles().y;
    // Below the threshold the heading flips, which puts the camera in front of the car, looking
    // back.
    if (speed < kSwingSpeed) wantedHeading += 180.0f;
    wantedHeight = t.position().y + height;

    const float heading = LerpAngle(cam.eulerAngles().y, wantedHeading, rotationDamping * dt);
    // Lerp clamps the factor, so a long frame lands on the wanted height instead of overshooting.
    const float camHeight = Lerp(cam.position().y, wantedHeight, heightDamping * dt);

    const engine::Vector3 back =
        engine::QuaternionFromEuler(engine::Vector3(0, heading, 0)) * engine::Vector3(0, 0, 1);
    const engine::Vector3 wanted = t.position() - back * distance;
    engine::Vector3 pos = isStore ? cam.position() + (wanted - cam.position()) * kSoftFollow : wanted;
    // Replaces the car's own height carried in by wanted, which would undo the damping.
    pos.y = camHeight;
    cam.SetPosition(pos);
    // Must follow SetPosition, and leaves the yaw that the next frame's damping starts from.
    cam.LookAt(t.position());
}

void SmoothFollowCam::Inspect(engine::Inspector& in) const {
    in.Field("speed", speed);
    in.Field("wantedHeight", wantedHeight);
    in.Field("distance", distance);
    in.Field("height", height);
}
