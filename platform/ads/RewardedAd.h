// RewardedAd: a rewarded video of the simulated network; it earns its reward when watched to the end.
#pragma once

#include "ads/AdNetwork.h"

namespace ads {

class RewardedAd {
public:
    RewardedAd(std::string adUnitId, AdListener listener = {});
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    bool Show();
    void Destroy();

private:
    std::shared_ptr<AdNetwork::AdObject> ad_;
};

} // namespace ads
