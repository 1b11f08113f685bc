// InterstitialAd: a full-screen ad of the simulated network, shown once per load.
#pragma once

#include "ads/AdNetwork.h"

namespace ads {

class InterstitialAd {
public:
    InterstitialAd(std::string adUnitId, AdListener listener = {});
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    // Shows it when loaded; false (nothing shown) otherwise.
    bool Show();
    void Destroy();

private:
    std::shared_ptr<AdNetwork::AdObject> ad_;
};

} // namespace ads
