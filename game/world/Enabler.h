// Enabler: a volume at the seam of two city chunks: inside it one chunk is shown, outside the other.
#pragma once

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

class Enabler : public engine::Component {
public:
    // Fallback chunks found by name when none was authored.
    static constexpr const char* kEnterFallback = "Chunk7";
    static constexpr const char* kExitFallback = "Chunk1";

    // Shown when the player leaves, hidden when the player enters; only switched. May be empty.
    engine::Ref<engine::Entity> objectToInstantiate;
    // Shown when the player enters, hidden when the player leaves. May be empty.
    engine::Ref<engine::Entity> objectToClose;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    // Looks for an active "Chunk7" every frame until objectToClose is set.
    engine::Coroutine SearchForObjects();

    std::string TypeName() const override { return "Enabler"; }
};
