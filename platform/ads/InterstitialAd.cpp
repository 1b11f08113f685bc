// InterstitialAd: a handle on one interstitial object of the simulated network.
#include "ads/InterstitialAd.h"

namespace ads {

InterstitialAd::InterstitialAd(std::string adUnitId, AdListener listener)
    : ad_(AdNetwork::Create(AdFormat::Interstitial, std::move(adUnitId), AdSize{}, AdPosition::Center,
                            std::move(listener))) {}

InterstitialAd::~InterstitialAd() {
    Destroy();
}

void InterstitialAd::LoadAd(const AdRequest&) {
    AdNetwork::Load(ad_);
}
bool InterstitialAd::IsLoaded() const {
    return AdNetwork::IsLoaded(ad_);
}
bool InterstitialAd::Show() {
    return AdNetwork::ShowFullScreen(ad_);
}
void InterstitialAd::Destroy() {
    AdNetwork::Destroy(ad_);
}

} // namespace ads
