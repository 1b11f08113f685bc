// ModeSelection: wires its button on the first frame.
#include "levelselect/ModeSelection.h"

#include "engine/World.h"

void ModeSelection::Start() {
    engine::Ref<ModeSelection> self = this;
    if (engine::Button* b = careerBtn.Get())
        b->onClick.AddListener([self] {
            if (self) self->CareerMode();
        });
}

void ModeSelection::CareerMode() {
    world().LoadScene(world().ActiveScene().buildIndex + 1);
}
