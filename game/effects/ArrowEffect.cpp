// ArrowEffect: the scrolling routine, stopped for good by the end of the career level.
#include "effects/ArrowEffect.h"

#include "career/GameManager.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/render/Material.h"

void ArrowEffect::Start() {
    rend = GetComponent<engine::Renderer>();
    if (!rend) {
        engine::Log::Warning("ArrowEffect on '" + entity()->name + "' has no renderer");
        return;
    }
    rend->material()->SetTextureOffset(kTextureProperty, engine::Vector2(0, 0));
    StartCoroutine(ArrowMovement(), "ArrowMovement");
}

engine::Coroutine ArrowEffect::ArrowMovement() {
    while (true) {
        // Outside a career level there is no level to end: the arrow keeps scrolling.
        if (GameManager* level = GameManager::ins.Get(); level && level->isGameOver) co_return;
        t -= speed;
        if (engine::Renderer* r = rend.Get())
            r->material()->SetTextureOffset(kTextureProperty, engine::Vector2(0, t));
        co_await engine::NextFrame();
    }
}

void ArrowEffect::Inspect(engine::Inspector& in) const {
    in.Field("speed", speed);
    in.Field("t", t);
}
