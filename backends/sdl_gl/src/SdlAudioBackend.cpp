// SdlAudioBackend: the device, WAV loading and the source-to-voice bookkeeping.
#include "sdl_gl/SdlAudioBackend.h"

#include "sdl_gl/ClipSynth.h"

#include "engine/Log.h"
#include "engine/ShippedData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace sdl_gl {
namespace {

// The mixer, the device request, the WAV conversion and the made-up sounds all take this one rate,
// so a change here keeps them in step.
constexpr int kRate = 44100;

// SDL calls this on its own audio thread once the device is unpaused; user is the address of
// mixer_ that Open handed over, so the mixer must outlive the open device.
void Callback(void* user, Uint8* stream, int bytes) {
    auto* mixer = static_cast<AudioMixer*>(user);
    // SDL counts bytes while the mixer counts stereo frames of two floats, 8 bytes each: a buffer
    // of 8192 bytes asks for 1024 frames.
    mixer->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * 2));
}

// A WAV file as float samples at the mixer's rate, mono or stereo.
std::shared_ptr<Sound> LoadWav(const std::string& path, std::string* error) {
    SDL_AudioSpec wavFormat; // the file's sample format
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &wavFormat, &buf, &len)) {
        *error = SDL_GetError();
        return nullptr;
    }
    // Mono stays mono, and a file with more channels is folded down to two by the converter: a
    // 6-channel file gives 2.
    const int channels = wavFormat.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    // The result is 0 when the file already has the wanted format, 1 when it must be converted and
    // negative on failure, so only the negative case is an error.
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS,
                          static_cast<Uint8>(channels), kRate) < 0) {
        *error = SDL_GetError();
        SDL_FreeWAV(buf);
        return nullptr;
    }
    // SDL converts in place and may need more room than the input on the way, so the buffer is
    // len_mult times the file's bytes from the start.
    std::vector<Uint8> work(static_cast<size_t>(len) * static_cast<size_t>(cvt.len_mult));
    std::copy(buf, buf + len, work.begin());
    // The samples now live in work, so SDL's buffer can go before the conversion, whose failure
    // path then has nothing left to free.
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        *error = SDL_GetError();
        return nullptr;
    }
    // SDL_ConvertAudio fills in len_cvt, so when no conversion ran the size is still the input's
    // len.
    const int outBytes = cvt.needed ? cvt.len_cvt : cvt.len;
    auto s = std::make_shared<Sound>();
    s->channels = channels;
    s->rate = kRate;
    // This counts single floats, not frames: 16 bytes of stereo make 4 samples, which are 2
    // frames.
    s->samples.resize(static_cast<size_t>(outBytes) / sizeof(float));
    std::memcpy(s->samples.data(), work.data(), s->samples.size() * sizeof(float));
    return s;
}

// The clip's level in the game's mix table.
float MixLevel(const engine::AudioClip& clip) {
    // A clip can lower a source's volume but not raise it: a volume of 1.5 counts as 1 and a
    // negative one as 0.
    return std::clamp(clip.volume, 0.0f, 1.0f);
}

} // namespace

SdlAudioBackend::SdlAudioBackend() : mixer_(kRate) {}

SdlAudioBackend::~SdlAudioBackend() {
    // The device has to be closed before the members are destroyed, because the audio thread reads
    // mixer_ through a raw pointer.
    Close();
}

bool SdlAudioBackend::Open(std::string* error) {
    // Opening again while the device is open succeeds and changes nothing.
    if (device_) return true;
    // The audio subsystem is started just when nobody else in the process has done so. The caller
    // may pass a null error if it does not want the reason.
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no sound: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Callback;
    want.userdata = &mixer_;
    // The null name picks the default output. Allowing no changes (the last 0) makes SDL convert
    // for the hardware itself, so Callback can count on stereo floats at kRate whatever the device
    // prefers.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        if (error) *error = std::string("no sound device: ") + SDL_GetError();
        return false;
    }
    // SDL opens a device paused; the callback starts running with this call.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioBackend::Close() {
    if (device_) {
        // SDL waits for a running callback to finish before this returns. Setting the handle to 0
        // afterwards makes a second Close harmless and lets Open start a new device.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
}

// Looks in the cache first, then tries the clip's own file, then a file in the sounds folder, and
// falls back to ClipSynth. Length is part of the key because a made-up sound depends on it: the
// same name at 1 and at 2 seconds gives two entries.
std::shared_ptr<const Sound> SdlAudioBackend::SoundFor(const engine::AudioClip& clip) {
    const std::string key = clip.name + '\n' + clip.file + '\n' + std::to_string(clip.length);
    auto it = sounds_.find(key);
    if (it != sounds_.end()) return it->second;
    std::shared_ptr<const Sound> s;
    std::string file = clip.file;
    if (file.empty()) {
        std::error_code ec;
        const std::string generated = GeneratedFileFor(clip.name);
        // The error_code overload keeps a file system error from throwing; a generated file that
        // is not there is normal and gives no warning.
        if (!generated.empty() && std::filesystem::is_regular_file(generated, ec)) file = generated;
    }
    if (!file.empty()) {
        std::string why;
        s = LoadWav(file, &why);
        // insert reports true the first time a path is added, so a broken file is logged once even
        // when several clips name it.
        if (!s && warned_.insert(file).second)
            engine::Log::Warning("AudioClip '" + clip.name + "': cannot load '" + file + "' (" + why +
                                 "), playing a made-up sound");
    }
    if (!s) s = ClipSynth::Generate(clip.name, clip.length, kRate);
    // Made-up sounds are stored too, so a file that failed to load is not read again for the same
    // key.
    sounds_[key] = s;
    return s;
}

// Returns an empty string for a refused name, which SoundFor takes as no file. A name with a
// subfolder such as "a/b" is accepted and becomes a/b.wav inside the folder.
std::string SdlAudioBackend::GeneratedFileFor(const std::string& clipName) {
    // Clip names come from data: only plain relative names map into the folder.
    if (clipName.empty() || clipName.front() == '/' || clipName.find('\\') != std::string::npos) return {};
    // Whole path parts are compared, so "a..b" passes while "a/../b" is refused.
    for (const auto& part : std::filesystem::path(clipName))
        if (part == ".." || part == ".") return {};
    // Worked out on the first call and kept for the rest of the run, so a later change of the
    // environment variable has no effect. A set, non-empty variable wins over the shipped folder,
    // and that over "sounds" beside the executable; the working directory is the last resort.
    static const std::filesystem::path folder = [] {
        if (const char* env = std::getenv("DRIVESCHOOL_SOUNDS"); env && *env)
            return std::filesystem::path(env);
        if (std::string shipped = engine::ShippedFolder("sounds"); !shipped.empty())
            return std::filesystem::path(shipped);
        const std::string exeDir = engine::ExecutableFolder();
        return exeDir.empty() ? std::filesystem::path("sounds") : std::filesystem::path(exeDir) / "sounds";
    }();
    return (folder / (clipName + ".wav")).string();
}

// 0 means the source has no voice, which is why the callers can test the id directly in their if.
AudioMixer::VoiceId SdlAudioBackend::VoiceOf(const engine::AudioSource& source) const {
    auto it = voices_.find(&source);
    return it == voices_.end() ? 0 : it->second;
}

void SdlAudioBackend::Play(const engine::AudioSource& source, const engine::AudioClip& clip,
                           double position) {
    // A source owns at most one tracked voice. Without this stop, the new id would overwrite the
    // old one and the earlier voice could no longer be reached.
    Stop(source);
    AudioMixer::VoiceParams p;
    // The factors multiply: a source at 0.5 playing a clip at 0.8 starts at 0.4.
    p.volume = source.EffectiveVolume() * MixLevel(clip);
    p.pitch = source.pitch;
    p.loop = source.loop;
    // The clip's own length, so a made-up sound shorter than the clip repeats until the clip ends.
    p.length = clip.length > 0 ? clip.length : 0;
    // An id of 0 means no voice was started; nothing is stored then, and the source stays without
    // an entry after the Stop above.
    if (AudioMixer::VoiceId id = mixer_.Start(SoundFor(clip), p, position)) voices_[&source] = id;
}

// The voice's id is dropped on purpose of overlap: several one-shots can sound beside the source's
// main voice, and Stop, Pause and ParametersChanged do not reach them. Their volume and pitch are
// fixed at this moment.
void SdlAudioBackend::PlayOneShot(const engine::AudioSource& source, const engine::AudioClip& clip,
                                  float volumeScale) {
    AudioMixer::VoiceParams p;
    p.volume = source.EffectiveVolume() * volumeScale * MixLevel(clip);
    p.pitch = source.pitch;
    p.length = clip.length > 0 ? clip.length : 0;
    mixer_.Start(SoundFor(clip), p, 0);
}

// The map is keyed by the source's address, so the same object must be passed here as to Play. A
// source without a voice is left alone.
void SdlAudioBackend::Stop(const engine::AudioSource& source) {
    auto it = voices_.find(&source);
    if (it == voices_.end()) return;
    mixer_.Stop(it->second);
    voices_.erase(it);
}

// The entry in voices_ stays, so UnPause finds the same voice again.
void SdlAudioBackend::Pause(const engine::AudioSource& source) {
    if (AudioMixer::VoiceId id = VoiceOf(source)) mixer_.SetPaused(id, true);
}

void SdlAudioBackend::UnPause(const engine::AudioSource& source) {
    if (AudioMixer::VoiceId id = VoiceOf(source)) mixer_.SetPaused(id, false);
}

// Works out the volume with the same product as Play, so the level does not jump when just the
// pitch or loop changed. It reads the source's current clip, and without one the clip's factor is
// 1.
void SdlAudioBackend::ParametersChanged(const engine::AudioSource& source) {
    if (AudioMixer::VoiceId id = VoiceOf(source))
        mixer_.SetParams(id, source.EffectiveVolume() * (source.clip ? MixLevel(*source.clip) : 1.0f),
                         source.pitch, source.loop);
}

// Goes to the mixer as a whole, not through voices_, so it does not depend on a source having an
// entry there.
void SdlAudioBackend::ListenerPaused(bool paused) {
    mixer_.SetAllPaused(paused);
}

} // namespace sdl_gl
