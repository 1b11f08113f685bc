// Music: the game's tunes, one small function per track, each a style handed to one composer.
#pragma once

#include "SynthKit.h"

#include <string>

namespace synth {

using TrackRecipe = void (*)(Buffer&);

// The recipe of "Music/<name>", or nullptr. A music path without one gets a tune in the style its
// name suggests ("menu" calm, anything else driving), seeded by the name.
TrackRecipe FindTrack(const std::string& name);
void AnyTrack(Buffer& b, const std::string& name);

} // namespace synth
