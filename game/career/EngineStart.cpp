// EngineStart: the engine of a car placed in a scene starts with the scene.
#include "career/EngineStart.h"

#include "engine/Entity.h"
#include "engine/Log.h"
#include "vehicle/CarController.h"

void EngineStart::Start() {
    vehicle::CarController* car = carController.Get();
    if (!car) {
        engine::Log::Error("EngineStart: '" + entity()->name + "' has no car controller set");
        return;
    }
    car->canControl = true;
    car->engineRunning = false;
    car->KillOrStartEngine();
}
