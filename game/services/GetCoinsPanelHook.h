// GetCoinsPanelHook: a screen with a get-coins panel (main menu, garage), opened by the
// get-coins video reward (rewardType 2) after adsManager played the bonus sound.
#pragma once

class GetCoinsPanelHook {
public:
    virtual ~GetCoinsPanelHook() = default;
    virtual void ShowGetCoinsPanel() = 0;
};
