// ObjectToStop: a pause without a time limit, lifted on deactivation.
#include "world/ObjectToStop.h"

#include "spline/SplineMover.h"

void ObjectToStop::OnEnable() {
    if (pathMover) pathMover->Pause();
}

void ObjectToStop::OnDisable() {
    if (pathMover) pathMover->Resume();
}
