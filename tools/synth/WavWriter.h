// WavWriter: writes mono 16-bit PCM WAV files, the format every desktop audio loader reads.
#pragma once

#include <string>
#include <vector>

namespace synth {

class WavWriter {
public:
    // Samples in [-1, 1] (clipped beyond); replaces the file. False with a reason on failure.
    static bool Write(const std::string& path, const std::vector<float>& samples, int rate,
                      std::string* error);
};

} // namespace synth
