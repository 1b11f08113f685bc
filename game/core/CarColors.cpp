// CarColors: one car's paint state.
#include "core/CarColors.h"

#include <cstddef>

bool CarColors::NormalizeCheckColor() {
    if (CheckColor.size() == static_cast<size_t>(kColorCount)) return false;
    CheckColor.resize(kColorCount, false);
    return true;
}
