// HornButton: holds the player car's horn.
#include "hud/HornButton.h"

#include "audio/CarSounds.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"

void HornButton::Hold(bool on) {
    held_ = on;
    // Lit while it sounds, as a toggle that is on.
    if (engine::Entity* lit = entity()->Find("On")) lit->SetActive(on);
    // The car may come after the button (a level's car is made at set-up); a release finds it too.
    if (CarSounds* car = CarSounds::Player()) car->hornHeld = on;
}

void HornButton::Inspect(engine::Inspector& in) const {
    in.Field("held", held_);
}
