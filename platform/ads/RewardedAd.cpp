// RewardedAd: a handle on one rewarded-video object of the simulated network.
#include "ads/RewardedAd.h"

namespace ads {

RewardedAd::RewardedAd(std::string adUnitId, AdListener listener)
    : ad_(AdNetwork::Create(AdFormat::Rewarded, std::move(adUnitId), AdSize{}, AdPosition::Center,
                            std::move(listener))) {}

RewardedAd::~RewardedAd() {
    Destroy();
}

void RewardedAd::LoadAd(const AdRequest&) {
    AdNetwork::Load(ad_);
}
bool RewardedAd::IsLoaded() const {
    return AdNetwork::IsLoaded(ad_);
}
bool RewardedAd::Show() {
    return AdNetwork::ShowFullScreen(ad_);
}
void RewardedAd::Destroy() {
    AdNetwork::Destroy(ad_);
}

} // namespace ads
