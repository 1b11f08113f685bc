// sound_synth: writes every clip that sounds.json lists as a WAV file of the listed length.
//   sound_synth <sounds.json> <output folder> [sample rate]
// A clip "Sounds/buttonClick" becomes <output folder>/Sounds/buttonClick.wav.
#include "SoundSynth.h"
#include "WavWriter.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Clip paths come from the data file: keep them to plain relative names inside the output folder.
bool SafeRelative(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(path))
        if (part == ".." || part == ".") return false;
    return true;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "sound_synth: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) return Fail("usage: sound_synth <sounds.json> <output folder> [sample rate]");
    const std::string input = argv[1];
    const std::filesystem::path out = argv[2];
    const int rate = argc == 4 ? std::atoi(argv[3]) : 44100;
    if (rate < 8000 || rate > 96000) return Fail("the sample rate must be between 8000 and 96000");

    std::ifstream in(input, std::ios::binary);
    if (!in) return Fail("cannot read " + input);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array())
        return Fail(input + " has no \"clips\" list");

    int written = 0;
    for (const auto& clip : doc["clips"]) {
        const auto path = clip.is_object() ? clip.find("path") : clip.end();
        const auto seconds = clip.is_object() ? clip.find("seconds") : clip.end();
        if (path == clip.end() || !path->is_string() || seconds == clip.end() || !seconds->is_number() ||
            seconds->get<double>() <= 0)
            return Fail(input + ": a clip without a path or a positive length");
        const std::string name = path->get<std::string>();
        if (!SafeRelative(name))
            return Fail(input + ": clip path '" + name + "' is not a plain relative name");
        if (!synth::SoundSynth::HasRecipe(name))
            std::fprintf(stderr, "sound_synth: no recipe for '%s'; writing a plain tone\n", name.c_str());

        const std::filesystem::path file = out / (name + ".wav");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return Fail("cannot make " + file.parent_path().string() + ": " + ec.message());
        std::string error;
        if (!synth::WavWriter::Write(
                file.string(), synth::SoundSynth::Render(name, seconds->get<double>(), rate), rate, &error))
            return Fail(error);
        ++written;
    }
    std::printf("sound_synth: wrote %d clips to %s\n", written, out.string().c_str());
    return 0;
}
