// The small value types of the simulated ad network: formats, positions, sizes, errors, rewards
// and the notices an ad object raises.
#pragma once

#include <functional>
#include <string>

namespace ads {

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

const char* AdFormatName(AdFormat format);
const char* AdPositionName(AdPosition position);

struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
};

// What a load asks for; the simulated network has no targeting, so it is empty.
struct AdRequest {};

struct AdError {
    enum Code { Internal = 0, NetworkError = 2, NoFill = 3 };
    int code = Internal;
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// The notices of one ad object. They arrive on the service worker (or in ServiceWorker::Pump in
// tests), so a handler may only set atomics or queue work for the main thread. Set once, when the
// object is made; a missing handler ignores its notice.
struct AdListener {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failedToLoad;
    std::function<void()> opened;
    std::function<void(const Reward&)> earnedReward; // rewarded videos only
    std::function<void()> closed;
};

} // namespace ads
