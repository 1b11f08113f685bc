// Chunk activation: a seam volume swaps two chunks as the player passes, with the fallback name
// searches for "Chunk7" and "Chunk1".
#include "world/Enabler.h"

#include "engine/Entity.h"
#include "engine/physics/BoxCollider.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// Checks how a seam volume swaps two chunks as colliders enter and leave it. Seam builds the
// volume, a player collider and a traffic collider, and each test adds its own chunks. The trigger
// handlers are called directly, so no physics contact is needed; frames are run only to let the
// volume search for chunks by name.
class ChunkTest : public testsupport::SceneFixture {
protected:
    Enabler* seam = nullptr;
    Collider* player = nullptr;
    Collider* other = nullptr;

    // Call this inside Build, before using seam, player or other, which are null until then.
    void Seam(World& w) {
        seam = w.CreateEntity("seam")->AddComponent<Enabler>();
        Entity* car = w.CreateEntity("car");
        car->tag = "Player";
        player = car->AddComponent<BoxCollider>();
        other = w.CreateEntity("trafficCar")->AddComponent<BoxCollider>();
        other->entity()->tag = "TrafficCar";
    }
};

TEST_F(ChunkTest, PassingThroughShowsTheOtherChunkInsideAndSwapsBackOutside) {
    Entity *outside = nullptr, *inside = nullptr;
    Build([&](World& w) {
        Seam(w);
        outside = w.CreateEntity("ChunkA");
        inside = w.CreateEntity("ChunkB");
        inside->SetActive(false);
        // Mind the roles: objectToInstantiate is the chunk seen from outside, and objectToClose is
        // the one shown while the player is inside.
        seam->objectToInstantiate = outside;
        seam->objectToClose = inside;
    });
    Frames(1);
    seam->OnTriggerEnter(other);
    EXPECT_TRUE(outside->activeSelf()) << "other tags are ignored";
    EXPECT_FALSE(inside->activeSelf());

    seam->OnTriggerEnter(player);
    EXPECT_FALSE(outside->activeSelf());
    EXPECT_TRUE(inside->activeSelf());
    seam->OnTriggerExit(other);
    EXPECT_TRUE(inside->activeSelf());
    seam->OnTriggerExit(player);
    EXPECT_TRUE(outside->activeSelf());
    EXPECT_FALSE(inside->activeSelf());
}

TEST_F(ChunkTest, WithoutAuthoredChunksTheFirstExitOnlyRemembersChunk1) {
    Entity *chunk1 = nullptr, *chunk7 = nullptr;
    Build([&](World& w) {
        Seam(w);
        chunk1 = w.CreateEntity("Chunk1");
        chunk7 = w.CreateEntity("Chunk7");
    });
    Frames(1);
    // Only the inner chunk is searched for up front; Chunk1 is looked up at the first exit.
    EXPECT_EQ(seam->objectToClose.Get(), chunk7);

    seam->OnTriggerEnter(player);
    EXPECT_TRUE(chunk7->activeSelf());
    seam->OnTriggerExit(player);
    // The exit that finds Chunk1 just stores it, so the first passage never hides it. From the
    // second entry on, the two chunks swap in full.
    EXPECT_EQ(seam->objectToInstantiate.Get(), chunk1);
    EXPECT_TRUE(chunk1->activeSelf()) << "remembered, not switched";
    EXPECT_FALSE(chunk7->activeSelf());

    seam->OnTriggerEnter(player);
    EXPECT_FALSE(chunk1->activeSelf());
    EXPECT_TRUE(chunk7->activeSelf());
    seam->OnTriggerExit(player);
    EXPECT_TRUE(chunk1->activeSelf());
    EXPECT_FALSE(chunk7->activeSelf());
}

TEST_F(ChunkTest, AVolumeKeepsSearchingEveryFrameUntilAnActiveChunk7Exists) {
    Entity* chunk7 = nullptr;
    Build([&](World& w) {
        Seam(w);
        chunk7 = w.CreateEntity("Chunk7");
        chunk7->SetActive(false); // searches by name see only active entities
    });
    // Thirty frames without a match show that a failed search neither gives up nor settles on the
    // hidden chunk.
    Frames(30);
    EXPECT_FALSE(seam->objectToClose);
    chunk7->SetActive(true);
    Frames(1);
    EXPECT_EQ(seam->objectToClose.Get(), chunk7);
    // Once found, the search is over: a later, different Chunk7 is not picked up.
    chunk7->name = "renamed";
    Entity* later = nullptr;
    // Renaming the first chunk leaves this one as the only match, so a repeated search would have
    // replaced the stored reference.
    Build([&](World& w) { later = w.CreateEntity("Chunk7"); });
    Frames(3);
    EXPECT_EQ(seam->objectToClose.Get(), chunk7);
    EXPECT_NE(later, chunk7);
}

} // namespace
