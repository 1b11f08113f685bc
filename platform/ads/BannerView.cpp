// BannerView: a handle on one banner object of the simulated network.
#include "ads/BannerView.h"

namespace ads {

// Creates a banner object in the network and forwards each call to it, keeping only size and
// position locally. Visibility is separate from loading, so Hide before a load finishes keeps the
// banner off screen. The reference is kept after Destroy, so later calls remain valid.
BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position, AdListener listener)
    : ad_(AdNetwork::Create(AdFormat::Banner, std::move(adUnitId), size, position, std::move(listener))),
      size_(size), position_(position) {}

BannerView::~BannerView() {
    Destroy();
}

void BannerView::LoadAd(const AdRequest&) {
    AdNetwork::Load(ad_);
}
void BannerView::Show() {
    AdNetwork::SetBannerVisible(ad_, true);
}
void BannerView::Hide() {
    AdNetwork::SetBannerVisible(ad_, false);
}
void BannerView::Destroy() {
    AdNetwork::Destroy(ad_);
}
bool BannerView::IsLoaded() const {
    return AdNetwork::IsLoaded(ad_);
}
bool BannerView::IsOnScreen() const {
    return AdNetwork::BannerOnScreen(ad_);
}

} // namespace ads
