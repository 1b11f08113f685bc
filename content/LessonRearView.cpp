// The rear-view camera riding on the career car.
#include "content/LessonRearView.h"

#include "career/CarBehavior.h"
#include "career/GameManager.h"

#include "engine/Entity.h"

#include <glm/gtc/quaternion.hpp>

namespace content {

void LessonRearView::LateUpdate() {
    GameManager* gm = GameManager::ins.Get();
    CarBehavior* car = gm ? gm->currentCar.Get() : nullptr;
    if (!car) return;
    const engine::Transform& t = car->entity()->transform;
    entity()->transform.SetPosition(t.TransformPoint(offset));
    // Facing the car's back.
    entity()->transform.SetRotation(t.rotation() *
                                    glm::angleAxis(glm::pi<float>(), engine::Vector3(0, 1, 0)));
}

} // namespace content
