// GameStart: the game as a test starts it: the services answered by hand, every scene registered,
// and the first scene loaded.
#pragma once

#include "content/Scenes.h"
#include "gameservices/ServiceWorker.h"
#include "support/SceneFixture.h"

namespace testsupport {

// The services' jobs wait for the test's own pumping, so no answer arrives mid-test from another
// thread; `frames` frames then run (the consent screen's first frame, when 1).
inline void StartGame(SceneHarness& game, int frames = 1) {
    gameservices::ServiceWorker::Instance().SetDelivery(gameservices::Delivery::Manual);
    content::RegisterScenes(game.world());
    game.world().LoadSceneImmediate(0);
    if (frames > 0) game.Frames(frames);
}

} // namespace testsupport
