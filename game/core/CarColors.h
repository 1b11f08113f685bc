// CarColors: one car's paint state inside the save record (owned colours, applied colour).
#pragma once

#include <vector>

class CarColors {
public:
    // Every car has six paint slots.
    static constexpr int kColorCount = 6;

    std::vector<int> carUnlockColors;
    int LastSelectedColor = 0;
    // Kept as a list so a loaded file is hashed exactly as it was written; the loader then pads or
    // cuts it to six (see QX_SaveLoad), so code may index it by any colour slot 0..5.
    std::vector<bool> CheckColor = std::vector<bool>(kColorCount, false);
    bool ColorChanged = false;

    // Pads or cuts CheckColor to six slots; true when it had to change.
    bool NormalizeCheckColor();
    // True when `color` names one of the six slots.
    static bool IsValidColor(int color) { return color >= 0 && color < kColorCount; }
};
