// MainMenuLoadingHook: the main menu's loading cover, hidden when the second interstitial closes
// while the main menu is the active scene.
#pragma once

class MainMenuLoadingHook {
public:
    virtual ~MainMenuLoadingHook() = default;
    virtual void HideLoadingScreen() = 0;
};
