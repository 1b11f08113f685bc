// Making tweens: the typed value plumbing behind every factory.
#include "tween/Tweens.h"

#include "engine/Ref.h"
#include "engine/Time.h"
#include "engine/World.h"

#include "tween/TweenRunner.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>

namespace tween {
namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// Turns each factory call into a TweenCore whose closures read, blend and write one typed value.
// The public factories supply a getter and a setter, OnTransform, OnComponent or To adds a
// lifetime check, and Make joins them and hands the core to the runner on the host entity. When
// the tween starts, capture fills a range shared with apply, which then blends within it on each
// step. The Kill functions find that same runner again and match tweens by target address.
template <class T>
T Mix(const T& a, const T& b, float w) {
    return a + (b - a) * w;
}
Color Mix(const Color& a, const Color& b, float w) {
    // Unclamped, so overshooting eases overshoot colours too.
    return {a.r + (b.r - a.r) * w, a.g + (b.g - a.g) * w, a.b + (b.b - a.b) * w, a.a + (b.a - a.a) * w};
}
Quaternion Mix(const Quaternion& a, const Quaternion& b, float w) {
    // Slerp takes the shorter way round, so a turn of 270 degrees is made as 90 degrees the other
    // way.
    return glm::slerp(a, b, w);
}

template <class T>
T Add(const T& a, const T& b) {
    return a + b;
}
Color Add(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
// A relative rotation turns on from the start rotation, about the local axes.
Quaternion Add(const Quaternion& a, const Quaternion& b) {
    // Multiplying on the right applies the offset in the start rotation's own frame; normalizing
    // removes rounding drift in the length.
    return glm::normalize(a * b);
}

// The distance covered by whole earlier loops, which an Incremental tween adds to its blended
// value. From 2 to 5 after two loops it is 6.
template <class T>
T Step(const T& from, const T& to, int times) {
    return (to - from) * static_cast<float>(times);
}
Color Step(const Color& from, const Color& to, int times) {
    float k = static_cast<float>(times);
    return {(to.r - from.r) * k, (to.g - from.g) * k, (to.b - from.b) * k, (to.a - from.a) * k};
}

// T cannot be deduced from lambdas passed as std::function, so callers name it. The getter and
// setter may use their target unchecked, because Advance and Finish ask alive before they call
// capture or apply.
template <class T>
Tween Make(engine::Entity& host, const void* target, std::function<bool()> alive, std::function<T()> get,
           std::function<void(const T&)> set, T end, float duration) {
    auto core = std::make_shared<detail::TweenCore>();
    // Shared because capture and apply are separate closures that must see the same two values.
    // The start half is a placeholder until capture runs.
    auto range = std::make_shared<std::pair<T, T>>(end, end);
    core->target = target;
    core->bornFrame = engine::Time::frameCount();
    core->duration = std::max(0.0f, duration);
    core->alive = std::move(alive);
    core->capture = [range, get = std::move(get), end](bool relative) {
        range->first = get();
        // For a relative tween that starts at 3 with an end of 2, the range becomes 3 to 5.
        range->second = relative ? Add(range->first, end) : end;
    };
    core->apply = [range, set = std::move(set)](float eased, int loop) {
        T v = Mix(range->first, range->second, eased);
        // Rotations get no loop offset, so an Incremental rotation made of quaternions repeats the
        // same turn each loop, as Restart does.
        if constexpr (!std::is_same_v<T, Quaternion>) {
            // Going from 0 to 10, loop 2 at weight 0.5 gives 5 + 20 = 25.
            if (loop > 0) v = Add(v, Step(range->first, range->second, loop));
        }
        set(v);
    };
    // The runner's list is what keeps the core alive. The returned handle holds it weakly and
    // would be empty at once without this.
    TweenRunner::On(host).Add(core);
    return Tween(core);
}

// Transform tweens hold the entity by handle: the transform lives exactly as long as it does.
template <class T>
Tween OnTransform(engine::Transform& t, T end, float duration, std::function<T(engine::Transform&)> get,
                  std::function<void(engine::Transform&, const T&)> set) {
    // The closures reach the transform through this handle, never through t. The address of t is
    // stored only as the key that Kill compares.
    engine::Ref<engine::Entity> e(t.entity());
    return Make<T>(
        *t.entity(), &t, [e] { return static_cast<bool>(e); }, [e, get] { return get(e->transform); },
        [e, set](const T& v) { set(e->transform, v); }, end, duration);
}

// The handle follows the component, not its entity, so removing the component ends the tween even
// while the entity lives on.
template <class C, class T>
Tween OnComponent(C& c, T end, float duration, std::function<T(C&)> get,
                  std::function<void(C&, const T&)> set) {
    engine::Ref<C> ref(&c);
    return Make<T>(
        *c.entity(), &c, [ref] { return static_cast<bool>(ref); }, [ref, get] { return get(*ref); },
        [ref, set](const T& v) { set(*ref, v); }, end, duration);
}

Tween RotateWith(engine::Transform& t, Vector3 euler, float duration, RotateMode mode, bool local) {
    // Blends quaternions, where an end of 360 degrees equals no rotation and so gives no full
    // turn.
    if (mode == RotateMode::Fast)
        return OnTransform<Quaternion>(
            t, engine::QuaternionFromEuler(euler), duration,
            [local](engine::Transform& x) { return local ? x.localRotation : x.rotation(); },
            [local](engine::Transform& x, const Quaternion& q) {
                if (local)
                    x.localRotation = q;
                else
                    x.SetRotation(q);
            });
    // Blends each Euler angle as a plain number, so 0 to 360 passes through 180 and makes the full
    // turn. The start angles are whatever the transform reports, and a different but equal set of
    // angles changes the path.
    return OnTransform<Vector3>(
        t, euler, duration,
        [local](engine::Transform& x) { return local ? x.localEulerAngles() : x.eulerAngles(); },
        [local](engine::Transform& x, const Vector3& v) {
            if (local)
                x.SetLocalEulerAngles(v);
            else
                x.SetEulerAngles(v);
        });
}

// Does not add a runner, unlike TweenRunner::On, so killing on an entity that never had a tween
// leaves it unchanged and counts 0.
TweenRunner* RunnerOf(const engine::Entity* e) {
    return e ? e->GetComponent<TweenRunner>() : nullptr;
}

} // namespace

Tween Move(engine::Transform& t, Vector3 to, float duration) {
    return OnTransform<Vector3>(
        t, to, duration, [](engine::Transform& x) { return x.position(); },
        [](engine::Transform& x, const Vector3& v) { x.SetPosition(v); });
}

Tween LocalMove(engine::Transform& t, Vector3 to, float duration) {
    return OnTransform<Vector3>(
        t, to, duration, [](engine::Transform& x) { return x.localPosition; },
        [](engine::Transform& x, const Vector3& v) { x.localPosition = v; });
}

Tween Scale(engine::Transform& t, Vector3 to, float duration) {
    return OnTransform<Vector3>(
        t, to, duration, [](engine::Transform& x) { return x.localScale; },
        [](engine::Transform& x, const Vector3& v) { x.localScale = v; });
}

// Spreads the one number over all three axes; a scale that starts uneven still ends even.
Tween Scale(engine::Transform& t, float to, float duration) {
    return Scale(t, Vector3(to), duration);
}

Tween Rotate(engine::Transform& t, Vector3 eulerDegrees, float duration, RotateMode mode) {
    return RotateWith(t, eulerDegrees, duration, mode, false);
}

Tween LocalRotate(engine::Transform& t, Vector3 eulerDegrees, float duration, RotateMode mode) {
    return RotateWith(t, eulerDegrees, duration, mode, true);
}

Tween AnchorPos(engine::RectTransform& rt, Vector2 to, float duration) {
    return OnComponent<engine::RectTransform, Vector2>(
        rt, to, duration, [](engine::RectTransform& r) { return r.anchoredPosition; },
        [](engine::RectTransform& r, const Vector2& v) { r.anchoredPosition = v; });
}

// Writes all four channels, alpha included. Run together with Fade on one graphic, the tween that
// was added later decides the alpha each frame.
Tween Tint(engine::Graphic& g, Color to, float duration) {
    return OnComponent<engine::Graphic, Color>(
        g, to, duration, [](engine::Graphic& x) { return x.color; },
        [](engine::Graphic& x, const Color& c) { x.color = c; });
}

// Touches the alpha alone, so colour changes made elsewhere during the fade are kept.
Tween Fade(engine::Graphic& g, float alpha, float duration) {
    return OnComponent<engine::Graphic, float>(
        g, alpha, duration, [](engine::Graphic& x) { return x.color.a; },
        [](engine::Graphic& x, const float& a) { x.color.a = a; });
}

Tween Fill(engine::Image& image, float to, float duration) {
    return OnComponent<engine::Image, float>(
        image, to, duration, [](engine::Image& x) { return static_cast<float>(x.fillAmount); },
        [](engine::Image& x, const float& v) { x.fillAmount = v; });
}

// The getter returns the fixed from value, so nothing is read from the host. With SetRelative the
// end becomes from + to. The setter is first called when the tween starts, not here, so the value
// stays as it was during a delay.
Tween Value(engine::Component& host, float from, float to, float duration,
            std::function<void(float)> setter) {
    return To<float>(
        host, [from] { return from; }, [setter = std::move(setter)](const float& v) { setter(v); }, to,
        duration);
}

// The host supplies the runner, the lifetime check and the key for Kill. Whatever else the getter
// and setter refer to must live at least as long as the host, since only the host is checked.
template <class T>
Tween To(engine::Component& host, std::function<T()> getter, std::function<void(const T&)> setter, T to,
         float duration) {
    engine::Ref<engine::Component> ref(&host);
    return Make<T>(
        *host.entity(), &host, [ref] { return static_cast<bool>(ref); }, std::move(getter), std::move(setter),
        to, duration);
}

// The template body is in this source file, so other files can link only the types instantiated
// here. A new type needs its own line, and its own Mix, Add and Step where the plain operators do
// not fit.
template Tween To<float>(engine::Component&, std::function<float()>, std::function<void(const float&)>, float,
                         float);
template Tween To<Vector2>(engine::Component&, std::function<Vector2()>, std::function<void(const Vector2&)>,
                           Vector2, float);
template Tween To<Vector3>(engine::Component&, std::function<Vector3()>, std::function<void(const Vector3&)>,
                           Vector3, float);
template Tween To<Color>(engine::Component&, std::function<Color()>, std::function<void(const Color&)>, Color,
                         float);
template Tween To<Quaternion>(engine::Component&, std::function<Quaternion()>,
                              std::function<void(const Quaternion&)>, Quaternion, float);

int Kill(engine::Entity& target, bool complete) {
    TweenRunner* r = RunnerOf(&target);
    // A null target matches every tween in the runner, those of the entity's transform and
    // components alike.
    return r ? r->Kill(nullptr, complete) : 0;
}

int Kill(const engine::Transform& target, bool complete) {
    TweenRunner* r = RunnerOf(target.entity());
    // Matches by address, so moves, turns and scales of this transform end together while tweens
    // on the entity's components go on.
    return r ? r->Kill(&target, complete) : 0;
}

int Kill(const engine::Component& target, bool complete) {
    TweenRunner* r = RunnerOf(target.entity());
    return r ? r->Kill(&target, complete) : 0;
}

int KillAll(bool complete) {
    engine::World* w = engine::World::Current();
    if (!w) return 0;
    int n = 0;
    // Adds up the counts of the single runners. With complete set, completion callbacks run inside
    // this loop, and a tween they start on a runner still to come is ended as well.
    for (TweenRunner* r : w->FindObjectsOfType<TweenRunner>(true))
        n += r->Kill(nullptr, complete);
    return n;
}

} // namespace tween
