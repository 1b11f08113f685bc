// LevelClock: the running level's timer, formatted.
#include "hud/LevelClock.h"

#include "career/GameManager.h"
#include "career/TextFormats.h"
#include "parking/ParkingManager.h"

#include "engine/ui/Text.h"

// Shows the level time each frame: GameManager is asked first, ParkingManager only when there is
// none, and with neither the clock reads zero. Start calls this too, so the first frame is right.
void LevelClock::LateUpdate() {
    engine::Text* t = text.Get();
    if (!t) return;
    float seconds = 0;
    if (const GameManager* gm = GameManager::ins.Get())
        seconds = gm->LevelTimer();
    else if (const ParkingManager* pm = ParkingManager::ins.Get())
        seconds = pm->timer;
    t->text = TextFormats::LevelTime(seconds);
}
