// Camera: what a view of the scene is drawn with, where it goes, and point conversions for picking.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Ray.h"
#include "engine/ui/RectTransform.h"

#include <memory>
#include <vector>

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0; // lower depths draw first
    bool orthographic = false;
    float orthographicSize = 5; // half the view's height
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
    int cullingMask = -1;
    // Draw into this texture instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    // The part of the target the camera draws into, as fractions of it ((0,0) bottom left, (1,1)
    // top right): a rear-view mirror is a strip along the top over the main camera's picture.
    Rect rect{0, 0, 1, 1};

    // The first enabled camera, in the order cameras were enabled, whose entity is tagged "MainCamera".
    static Camera* main();
    // Enabled cameras in depth order; equal depths keep the order they were enabled in.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    // rect in pixels of the target (its texture, else the screen), clamped to the target.
    Rect pixelRect() const;
    // Size of the camera's part of its target (the whole target unless rect says otherwise).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // Camera space: x right, y up, z forward (the view direction), like the world.
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;

    // Viewport: (0,0) bottom left to (1,1) top right; z is the distance in front of the camera.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // Screen: pixels of the camera's target (the viewport's corner at pixelRect's), z as above.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // Rays start on the near plane.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    void OnEnable() override;
    void OnDisable() override;
    void Inspect(Inspector& in) const override;
};

} // namespace engine
