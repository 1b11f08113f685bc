// MenuCommon: the small steps every front-end screen repeats: saving the progress record, the
// click and effect sounds, and showing, hiding and labelling widgets that may not be wired.
#pragma once

#include "audio/SfxSound.h"

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

class adsManager;

class MenuCommon {
public:
    // Writes the whole record to the save file (nothing without a record).
    static void Save();

    // The process-wide ads front end, or nullptr with a warning naming `who`.
    static adsManager* Ads(const char* who);

    // Adds `handler` of `owner` to the button's listeners; the call does nothing once `owner` is gone.
    template <class T>
    static void Wire(const engine::Ref<engine::Button>& button, T* owner, void (T::*handler)()) {
        engine::Button* b = button.Get();
        if (!b) return;
        engine::Ref<T> self = owner;
        b->onClick.AddListener([self, handler] {
            if (T* o = self.Get()) (o->*handler)();
        });
    }

    // buttonClick on the button source.
    static void PlayButtonClick();
    // One of the named effect clips on the effects source.
    static void PlayEffect(SfxSound::Clip SfxSound::*clip);
    // Stops the button and effects sources; the music goes on.
    static void StopAllSFX();

    // The spin count in its two spellings, each kept where players have always seen it.
    static std::string AvailableText(int count);       // "Available: 3"
    static std::string AvailableSpacedText(int count); // "Available : 3"

    // An unwired reference is an authoring error; these leave it alone instead of failing.
    static void SetActive(const engine::Ref<engine::Entity>& e, bool active);
    template <class T>
    static void SetActive(const engine::Ref<T>& widget, bool active) {
        if (T* w = widget.Get()) w->entity()->SetActive(active);
    }
    static void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable);
    static void SetText(const engine::Ref<engine::Text>& text, const std::string& value);
    // The label of a button: the first text at or under its entity, inactive ones included.
    static void SetButtonText(const engine::Ref<engine::Button>& button, const std::string& value);
};
