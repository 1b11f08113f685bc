// The test scenes' sound and ads front ends (see FrontEnds.h).
#include "game/support/FrontEnds.h"

#include "engine/Entity.h"

#include <utility>

namespace gametest {

// Builds the sound and ads objects that test scenes use, as entities in the world passed in.
// AddSoundManager hangs three silent sources under one root through AddSource, and AddAdsManager
// fills in the ad ids, the switches and a hidden banner backdrop. Both return the component so
// that a fixture can keep a pointer to it.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
    return std::make_shared<engine::AudioClip>(name, seconds);
}

// A source without a clip gives an empty name, so callers need no null check.
std::string ClipOf(const engine::AudioSource& source) {
    return source.clip ? source.clip->name : "";
}

engine::AudioSource* AddSource(engine::World& w, const char* name, engine::Entity* parent) {
    auto* source = w.CreateEntity(name, parent)->AddComponent<engine::AudioSource>();
    // A source that played on awake would be heard in every test as a clip nobody asked for.
    source->playOnAwake = false;
    return source;
}

SoundManager* AddSoundManager(engine::World& w, std::shared_ptr<SoundHolder> holder) {
    engine::Entity* root = w.CreateEntity("SoundManager");
    auto* sound = root->AddComponent<SoundManager>();
    sound->buttonSource = AddSource(w, "buttonSource", root);
    sound->effects_Source = AddSource(w, "effects_Source", root);
    sound->MusicSource = AddSource(w, "MusicSource", root);
    // A null holder is replaced by an empty one, so soundHolder is set either way.
    sound->soundHolder = holder ? std::move(holder) : std::make_shared<SoundHolder>();
    return sound;
}

// Order matters: RemoteSwitch(0) reads "valet_open" and RemoteSwitch(1) "ease_open".
std::vector<RemoteConfigKeys> SwitchesOff() {
    return {{"valet_open", "false"}, {"ease_open", "false"}};
}

adsManager* AddAdsManager(engine::World& w, AdsType type, std::vector<RemoteConfigKeys> keys) {
    engine::Entity* e = w.CreateEntity("adsManager");
    auto* ads = e->AddComponent<adsManager>();
    ads->adsType = type;
    ads->BannerAdID = "live/banner";
    ads->RectBannerAdID = "live/rect";
    ads->InterstitialAdID = "live/inter1";
    ads->InterstitialAdID2 = "live/inter2";
    ads->RewardedVideoAdID = "live/video";
    ads->remoteConfigKeys = std::move(keys);
    engine::Entity* backdrop = w.CreateEntity("BannerBg", e);
    backdrop->SetActive(false);
    ads->BannerBg = backdrop;
    return ads;
}

} // namespace gametest
