// RewardScreens: how adsManager finds the screen that pays a rewarded-video reward.
//
// A screen component implements the hook for its reward and registers itself when it is created:
//
//   class SplashScreenSetting : public engine::Component, public SpinWheelRewardHook, ... {
//       void Awake() override { RewardScreens::Register<SpinWheelRewardHook>(this); ... }
//   };
//
// The registry keeps a Ref per hook, so a screen whose scene has gone is simply not found; the
// latest registration of a hook wins.
#pragma once

#include "engine/Component.h"

#include <typeindex>
#include <typeinfo>

class RewardScreens {
public:
    // `screen` must be an engine::Component as well as the hook; anything else is refused (logged).
    template <class Hook>
    static void Register(Hook* screen) {
        RegisterRaw(typeid(Hook), dynamic_cast<engine::Component*>(screen));
    }
    // The live registered screen, or nullptr.
    template <class Hook>
    static Hook* Find() {
        return dynamic_cast<Hook*>(FindRaw(typeid(Hook)));
    }

private:
    static void RegisterRaw(std::type_index hook, engine::Component* screen);
    static engine::Component* FindRaw(std::type_index hook);
};
