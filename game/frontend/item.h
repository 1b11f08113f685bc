// item: one slice of the spin wheel as authored: its label, its picture and the coins it pays.
#pragma once

#include <string>

struct item {
    std::string label;
    std::string icon; // a Picture's name
    int amount = 0;   // coins, when the slice is a coin slice
};
