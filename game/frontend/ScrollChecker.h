// ScrollChecker: slides a level list so that the latest unlocked level of the open mode is in view.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/ScrollRect.h"

class ScrollChecker : public engine::Component {
public:
    // What the scroller needs from the level-selection screen. The screen lives in a library above
    // this one, so it implements this and registers itself on creation; the registration dies with it.
    class LevelScreen {
    public:
        virtual ~LevelScreen() = default;
        // The level button at `index` of a mode's button array (1 career, 2 valet, 3 ease), or nullptr.
        virtual engine::RectTransform* LevelButtonRect(int mode, int index) const = 0;
        // Stores the content position that brings `child` into view as the screen's scroll target.
        virtual void SnapTo(engine::ScrollRect* scrollView, engine::RectTransform* child) = 0;
        // The stored scroll target (content anchored position).
        virtual engine::Vector2 ScrollTarget() const = 0;
        // The player took the list in hand.
        virtual void StopScrollMove() = 0;
    };
    // `screen` must also be a component; the latest registration wins.
    static void RegisterLevelScreen(LevelScreen* screen);
    // The live registered screen, or nullptr.
    static LevelScreen* CurrentLevelScreen();

    engine::Ref<engine::Entity> rect;                  // scroll bar; not used
    static inline engine::Ref<ScrollChecker> instance; // never set by code
    float x = 0;                                       // slide duration in seconds (authoring)

    void OnEnable() override;
    void OnDisable() override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void Inspect(engine::Inspector& in) const override;

private:
    engine::Coroutine Slide();

    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Vector2 initialPos{0, 0};
    float t = 0;
};
