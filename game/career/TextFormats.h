// TextFormats: how the driving screens write coins, level times and speeds.
#pragma once

#include <string>

class TextFormats {
public:
    // Thousands separated, no decimals: 3800 -> "3,800", -1500 -> "-1,500".
    static std::string Coins(int value);
    // Minutes, seconds and hundredths of a level time: 42.5 s -> "00:42:50", 65.37 s -> "01:05:37".
    // Minutes wrap at the hour, as a clock's minute field does.
    static std::string LevelTime(float seconds);
    // Whole units, rounded half away from zero: 49.5 -> "50".
    static std::string Speed(float value);
};
