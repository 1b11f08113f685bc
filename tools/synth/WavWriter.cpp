// WavWriter: the RIFF header and little-endian 16-bit samples, written to a temporary file first so
// an interrupted build never leaves a half-written clip behind.
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace synth {

namespace {

// Emits the low byte first by shifting, so the file is little-endian whatever the host's byte
// order. Bits above the low 16 are dropped.
void Put16(std::vector<char>& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}

// Low half first: 22050 is 0x5622 and goes out as 22 56 00 00.
void Put32(std::vector<char>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// Copies exactly four characters and no terminator, so the tag must have at least four.
void PutTag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

bool WavWriter::Write(const std::string& path, const std::vector<float>& samples, int rate,
                      std::string* error) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36. With 100
    // samples it is 36 + 200 = 236.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);                              // format chunk size
    Put16(out, 1);                               // PCM
    Put16(out, 1);                               // mono
    Put32(out, static_cast<uint32_t>(rate));     // samples per second
    Put32(out, static_cast<uint32_t>(rate) * 2); // bytes per second
    Put16(out, 2);                               // bytes per frame
    Put16(out, 16);                              // bits per sample
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : samples) {
        const float clipped = std::clamp(s, -1.0f, 1.0f);
        // Clamping has to come first, or a loud sample would not fit in 16 bits. Full scale maps
        // to 32767 and -32767, so -32768 is never written.
        const auto v = static_cast<int16_t>(std::lround(clipped * 32767.0f));
        Put16(out, static_cast<uint16_t>(v));
    }

    const std::string temp = path + ".part";
    {
        // The enclosing block closes the stream before the rename, since Windows can refuse to
        // move an open file.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file) {
            if (error) *error = "cannot write " + temp;
            return false;
        }
        file.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!file) {
            if (error) *error = "write failed for " + temp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        if (error) *error = "cannot move " + temp + " to " + path + ": " + ec.message();
        // Reuses ec, so the error text has to be built before this call.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace synth
