// DirectionalArrow: the route arrow and the wrong-way warning.
#include "career/DirectionalArrow.h"

#include "career/CarBehavior.h"
#include "career/UIManager.h"

#include "engine/Inspector.h"
#include "engine/ProcessState.h"

#include <glm/geometric.hpp>

namespace {
[[maybe_unused]] const bool kDirectionalArrowRegistered =
    engine::RegisterProcessStateReset([] { DirectionalArrow::ins.Reset(); });
} // namespace

void DirectionalArrow::Awake() {
    ins = this;
}

void DirectionalArrow::FixedUpdate() {
    engine::Entity* goal = target.Get();
    if (goal) {
        const engine::Vector3 goalPosition = goal->transform.position();
        if (entity()->ChildCount() > 0) entity()->GetChild(0)->transform.LookAt(goalPosition);
        // The car's heading: the car this arrow rides on, or the arrow itself when it rides on nothing.
        const CarBehavior* car = entity()->GetComponentInParent<CarBehavior>();
        const engine::Vector3 forward = car ? car->transform().forward() : transform().forward();
        const engine::Vector3 toGoal = goalPosition - transform().position();
        // A target right on the arrow has no direction; the last judgement stands.
        if (glm::length(toGoal) > 0.0f && glm::length(forward) > 0.0f)
            dotProduct = glm::dot(glm::normalize(forward), glm::normalize(toGoal));
    }

    UIManager* ui = UIManager::ins.Get();
    if (dotProduct < 0) {
        isWrongWay = true;
        if (ui) {
            ui->ShowUI(ui->warningPopup.Get());
            if (engine::Text* text = ui->warningTxt.Get()) text->text = kWrongWayText;
        }
    } else {
        isWrongWay = false;
        if (ui) {
            ui->HideUI(ui->warningPopup.Get());
            if (engine::Text* text = ui->warningTxt.Get()) text->text = " ";
        }
    }
}

void DirectionalArrow::Inspect(engine::Inspector& in) const {
    in.Field("target", target ? target->name : std::string());
    in.Field("dotProduct", dotProduct);
    in.Field("isWrongWay", isWrongWay);
}
