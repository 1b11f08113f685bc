// Indicator: tells the left indicator button from the right one.
#include "career/Indicator.h"

#include "engine/Inspector.h"

void Indicator::Inspect(engine::Inspector& in) const {
    in.Field("value", value);
}
