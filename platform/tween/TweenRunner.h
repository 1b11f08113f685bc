// TweenRunner: added on demand to the entity a tween works on, it advances that entity's tweens.
// Tweens thus end with their entity and stand still while it is inactive.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"

#include "tween/Tween.h"

#include <memory>
#include <string>
#include <vector>

namespace tween {

class TweenRunner : public engine::Component {
public:
    TweenRunner() = default;
    // Tweens are run-time state: a copied entity starts with none.
    TweenRunner(const TweenRunner& other) : Component(other) {}

    // The runner on an entity, added when it has none yet.
    static TweenRunner& On(engine::Entity& host);

    void Add(std::shared_ptr<detail::TweenCore> core);
    // Ends the tweens of one target (nullptr: every tween here); returns how many ended.
    int Kill(const void* target, bool complete);
    // Tweens not yet finished or killed.
    int ActiveCount() const;

    void Update() override;

    std::string TypeName() const override { return "TweenRunner"; }
    void Inspect(engine::Inspector& in) const override;

private:
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
};

} // namespace tween
