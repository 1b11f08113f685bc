// BannerView: a banner of the simulated ad network at a screen corner; on screen once loaded,
// until hidden.
#pragma once

#include "ads/AdNetwork.h"

namespace ads {

class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position, AdListener listener = {});
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    // No notice of this banner is raised after Destroy returns (one already being raised may finish).
    void Destroy();

    bool IsLoaded() const;
    bool IsOnScreen() const;
    AdPosition position() const { return position_; }
    AdSize size() const { return size_; }

private:
    std::shared_ptr<AdNetwork::AdObject> ad_;
    AdSize size_;
    AdPosition position_;
};

} // namespace ads
