// sound_synth: writes every clip that sounds.json lists as a WAV file of the listed length.
//   sound_synth <sounds.json> <output folder> [sample rate]
// A clip "Sounds/buttonClick" becomes <output folder>/Sounds/buttonClick.wav.
#include "SoundSynth.h"
#include "WavWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Clip paths come from the data file: keep them to plain relative names inside the output folder.
bool SafeRelative(const std::string& path) {
    // An absolute path on the right of the / operator would replace the output folder, so a
    // leading slash is refused.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    // Compares whole path components, so "Music/../x" is refused while "a..b" passes.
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

    struct Job {
        std::string name;
        double seconds;
        std::vector<float> samples;
    };
    std::vector<Job> jobs;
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
        jobs.push_back({name, seconds->get<double>(), {}});
    }

    // Every clip is made on its own, so they are made side by side (the build waits for the longest
    // tracks) and written in order; the samples do not depend on which thread made them.
    std::atomic<size_t> next{0};
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < workers; ++t)
        threads.emplace_back([&] {
            for (size_t i = next++; i < jobs.size(); i = next++)
                jobs[i].samples = synth::SoundSynth::Render(jobs[i].name, jobs[i].seconds, rate);
        });
    for (std::thread& t : threads)
        t.join();

    int written = 0;
    for (const Job& job : jobs) {
        const std::filesystem::path file = out / (job.name + ".wav");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return Fail("cannot make " + file.parent_path().string() + ": " + ec.message());
        std::string error;
        if (!synth::WavWriter::Write(file.string(), job.samples, rate, &error)) return Fail(error);
        ++written;
    }
    std::printf("sound_synth: wrote %d clips to %s\n", written, out.string().c_str());
    return 0;
}
