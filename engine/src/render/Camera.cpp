// Cameras: the registry of enabled cameras, the main camera and point conversions.
#include "engine/render/Camera.h"

#include "engine/Device.h"
#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/ProcessState.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// Enabled cameras in the order they were enabled. Cameras always leave through OnDisable (also when
// destroyed), so the list never holds a dead one.
std::vector<Camera*>& EnabledCameras() {
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static std::vector<Camera*> cameras;
    return cameras;
}

[[maybe_unused]] const bool kCameraRegistered = RegisterProcessStateReset([] { EnabledCameras().clear(); });

// Keeps a point that sits on the camera plane from dividing by zero.
float SafeDepth(float z) {
    // The sign is kept so a point just behind the camera stays behind it: -1e-9 becomes -1e-6,
    // while zero counts as in front and becomes 1e-6.
    const float eps = 1e-6f;
    if (std::fabs(z) >= eps) return z;
    return z < 0 ? -eps : eps;
}

} // namespace

// Appends without looking for an earlier entry, so each call needs its OnDisable before the next,
// or the camera is counted and listed twice.
void Camera::OnEnable() {
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
    auto& v = EnabledCameras();
    // Closes the gap without reordering the others, since main() depends on the order of enabling.
    // A camera that is not listed changes nothing.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// The first camera enabled among those tagged wins; depth has no say. Null when none is tagged.
Camera* Camera::main() {
    for (Camera* c : EnabledCameras())
        if (c->entity() && c->entity()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = EnabledCameras();
    // Sorts a copy, leaving the registry in enabling order. The stable sort keeps cameras of equal
    // depth in that order too.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::allCamerasCount() {
    return static_cast<int>(EnabledCameras().size());
}

// Clamps each edge on its own, so a rect hanging over the border is cut, not shifted: x -0.25 and
// width 0.5 on an 800 pixel target give x0 = 0, x1 = 200 and a width of 200.
Rect Camera::pixelRect() const {
    const float w = static_cast<float>(targetTexture ? targetTexture->width() : Device::screenWidth());
    const float h = static_cast<float>(targetTexture ? targetTexture->height() : Device::screenHeight());
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f) * w, y0 = std::clamp(rect.y, 0.0f, 1.0f) * h;
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f) * w;
    const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f) * h;
    return Rect(x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f));
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty rect yields 1 instead of a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// Inverts translation times rotation only; the entity's scale is left out, so it cannot stretch
// the view.
Matrix4 Camera::worldToCameraMatrix() const {
    Matrix4 camToWorld =
        glm::translate(Matrix4(1), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(camToWorld);
}

Matrix4 Camera::projectionMatrix() const {
    if (orthographic) {
        // orthographicSize is half the visible height: 5 with an aspect of 2 shows x from -10 to
        // 10 and y from -5 to 5.
        float h = orthographicSize, w = orthographicSize * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

// Maps the view's edges to 0 and 1. With a 90 degree field of view and aspect 1, a point at local
// (1, 0, 2) has nx = 0.5 and lands at (0.75, 0.5, 2).
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    float a = aspect();
    float nx, ny;
    if (orthographic) {
        nx = local.x / (orthographicSize * a);
        ny = local.y / orthographicSize;
    } else {
        float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        float z = SafeDepth(local.z);
        nx = local.x / (z * t * a);
        ny = local.y / (z * t);
    }
    // z is the unclamped distance along the forward axis, not a projected depth. It is negative
    // behind the camera, where perspective also mirrors x and y, so check its sign before using
    // them.
    return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, local.z};
}

// Undoes WorldToViewportPoint, reading viewport.z as distance in front of the camera. In
// perspective a z of 0 collapses every point onto the camera's position.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1, z = viewport.z;
    float a = aspect();
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * a, ny * orthographicSize, z};
    } else {
        float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        local = {nx * t * a * z, ny * t * z, z};
    }
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Rect r = pixelRect();
    // At least one pixel each way, so an empty rect does not divide by zero.
    float w = std::max(r.width, 1.0f), h = std::max(r.height, 1.0f);
    return ViewportToWorldPoint({(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z});
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
    float a = aspect();
    Quaternion rot = transform().rotation();
    Vector3 pos = transform().position();
    if (orthographic) {
        Vector3 local{nx * orthographicSize * a, ny * orthographicSize, nearClipPlane};
        return Ray(pos + rot * local, rot * Vector3(0, 0, 1));
    }
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    // With z at 1, scaling by nearClipPlane puts the origin exactly on the near plane. The vector
    // is longer than 1 away from the centre.
    Vector3 dir{nx * t * a, ny * t, 1};
    return Ray(pos + rot * (dir * nearClipPlane), rot * dir);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    const Rect r = pixelRect();
    float w = std::max(r.width, 1.0f), h = std::max(r.height, 1.0f);
    return ViewportPointToRay({(screen.x - r.x) / w, (screen.y - r.y) / h, 0});
}

void Camera::Inspect(Inspector& in) const {
    in.Field("fieldOfView", fieldOfView);
    in.Field("nearClipPlane", nearClipPlane);
    in.Field("farClipPlane", farClipPlane);
    in.Field("depth", depth);
    in.Field("orthographic", orthographic);
    in.Field("orthographicSize", orthographicSize);
    in.Field("clearFlags", static_cast<int>(clearFlags));
    in.Field("backgroundColor", backgroundColor);
    in.Field("rect", std::vector<float>{rect.x, rect.y, rect.width, rect.height});
    in.Field("targetTexture", targetTexture ? targetTexture->name : std::string());
}

} // namespace engine
