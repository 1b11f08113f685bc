// Names of the ad network's formats and positions, for messages and the headless runner.
#include "ads/AdTypes.h"

namespace ads {

// Maps each enumerator to a fixed string literal, so the returned pointer stays valid for the
// whole run and must not be freed. A value outside the enum falls past the switch to "banner" or
// "top", so callers never get null.
const char* AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "banner";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded";
    }
    return "banner";
}

const char* AdPositionName(AdPosition position) {
    switch (position) {
    case AdPosition::Top:
        return "top";
    case AdPosition::Bottom:
        return "bottom";
    case AdPosition::TopLeft:
        return "top-left";
    case AdPosition::TopRight:
        return "top-right";
    case AdPosition::BottomLeft:
        return "bottom-left";
    case AdPosition::BottomRight:
        return "bottom-right";
    case AdPosition::Center:
        return "center";
    }
    return "top";
}

} // namespace ads
