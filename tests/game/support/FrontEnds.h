// The process-wide sound and ads front ends as a test scene builds them: the boot scene holds them,
// they survive every load, and every screen reaches them through their instances.
#pragma once

#include "audio/SoundHolder.h"
#include "audio/SoundManager.h"
#include "services/AdsType.h"
#include "services/RemoteConfigKeys.h"
#include "services/adsManager.h"

#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include <memory>
#include <string>
#include <vector>

namespace gametest {

std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds);
// The name of the clip a source was last given, "" for none.
std::string ClipOf(const engine::AudioSource& source);

// An audio source that waits to be told to play.
engine::AudioSource* AddSource(engine::World& w, const char* name, engine::Entity* parent);

// "SoundManager" with its three sources as children named after the fields that hold them
// (buttonSource, effects_Source, MusicSource) and `holder` (an empty one when none is given).
SoundManager* AddSoundManager(engine::World& w, std::shared_ptr<SoundHolder> holder = nullptr);

// Both remote switches (valet open, ease open) off.
std::vector<RemoteConfigKeys> SwitchesOff();

// "adsManager" with `keys` as its remote switches, the banner's backdrop "BannerBg" (hidden) as its
// child, and live ad units "live/banner", "live/rect", "live/inter1", "live/inter2" and
// "live/video", which test ads replace with the network's test units.
adsManager* AddAdsManager(engine::World& w, AdsType type = AdsType::TestAds,
                          std::vector<RemoteConfigKeys> keys = SwitchesOff());

} // namespace gametest
