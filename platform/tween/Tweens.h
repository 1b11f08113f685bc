// Making tweens: transforms, widgets and plain values, and ending them by target.
//
// A tween lives on its target's entity (see TweenRunner). Starting a second tween of the same kind on
// a target does not stop the first; call Kill first where that matters.
#pragma once

#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include "tween/Tween.h"

#include <functional>

namespace tween {

enum class RotateMode {
    Fast,          // the shortest turn to the end rotation
    FastBeyond360, // through the Euler angles, so 360 degrees is a full turn
};

// --- transforms ---
Tween Move(engine::Transform& t, engine::Vector3 to, float duration); // world position
Tween LocalMove(engine::Transform& t, engine::Vector3 to, float duration);
Tween Scale(engine::Transform& t, engine::Vector3 to, float duration); // local scale
Tween Scale(engine::Transform& t, float to, float duration);
Tween Rotate(engine::Transform& t, engine::Vector3 eulerDegrees, float duration,
             RotateMode mode = RotateMode::Fast); // world rotation
Tween LocalRotate(engine::Transform& t, engine::Vector3 eulerDegrees, float duration,
                  RotateMode mode = RotateMode::Fast);

// --- widgets ---
Tween AnchorPos(engine::RectTransform& rt, engine::Vector2 to, float duration);
Tween Tint(engine::Graphic& g, engine::Color to, float duration);
Tween Fade(engine::Graphic& g, float alpha, float duration);
Tween Fill(engine::Image& image, float to, float duration);

// --- plain values: the setter gets every step; the tween ends with the host component ---
Tween Value(engine::Component& host, float from, float to, float duration, std::function<void(float)> setter);

// Any value with a getter and a setter, hosted by a component (float, Vector2, Vector3, Color, Quaternion).
template <class T>
Tween To(engine::Component& host, std::function<T()> getter, std::function<void(const T&)> setter, T to,
         float duration);

// --- ending tweens; each returns how many ended ---
int Kill(engine::Entity& target, bool complete = false);          // every tween on the entity
int Kill(const engine::Transform& target, bool complete = false); // tweens of that transform
int Kill(const engine::Component& target, bool complete = false); // tweens of that component
int KillAll(bool complete = false);                               // every tween of the world

} // namespace tween
