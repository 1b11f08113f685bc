// Camera: what a view of the scene is drawn with, where it goes, and point conversions for picking.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Ray.h"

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

    // The first enabled camera, in the order cameras were enabled, whose entity is tagged "MainCamera".
    static Camera* main();
    // Enabled cameras in depth order; equal depths keep the order they were enabled in.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    // Size of what the camera draws into: its target texture, else the screen.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // Camera space: x right, y up, z forward (the view direction), like the world.
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;

    // Viewport: (0,0) bottom left to (1,1) top right; z is the distance in front of the camera.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // Screen: pixels of the camera's target, z as above.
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
