// Effects: the recipe of every effect clip, by the last part of its path ("Sounds/buttonClick" ->
// "buttonClick"), and which of them loop.
#pragma once

#include "SynthKit.h"

#include <string>

namespace synth {

using EffectRecipe = void (*)(Buffer&, Rng&);

// The recipe for that name, or nullptr.
EffectRecipe FindEffect(const std::string& name);
// Sounds that loop while they play (engine, tyres, horn, rain, indicator): their tails wrap round
// into their start.
bool EffectLoops(const std::string& name);

} // namespace synth
