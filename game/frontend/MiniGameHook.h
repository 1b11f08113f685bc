// MiniGameHook: the quiz screen as the main menu's exit-and-back button reaches it. The quiz lives in
// a library above this one, so its screen implements this and registers itself on creation:
//   RewardScreens::Register<MiniGameHook>(this);
#pragma once

class MiniGameHook {
public:
    virtual ~MiniGameHook() = default;
    virtual void CloseMiniGame() = 0;
};
