// RuleToast: the rule feedback as a toast at the top of the screen: an icon and the pop-up's words on
// green for a rule kept, on red for one broken, for two seconds.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <string>

namespace engine {
class Entity;
class Image;
class Text;
} // namespace engine

// The game shows its rule pop-up picture (tinted with the follow or the violation colour, its text
// on it) for its own moment; the pop-up itself draws nothing. Each time it is shown, or its words
// change while it is, the toast takes its words and its colour and stays for `seconds` of game time
// (a pause holds it), then goes.
class RuleToast : public engine::Component {
public:
    // --- what it watches ---
    engine::Ref<engine::Image> source; // the game's pop-up picture
    engine::Ref<engine::Text> sourceText;
    engine::Color followColor = engine::Color::Green();
    engine::Color violateColor = engine::Color::Red();
    // --- what it shows ---
    engine::Ref<engine::Entity> toast; // shown while the toast is up
    engine::Ref<engine::Image> face;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> text;
    engine::Color keptFace{0.094f, 0.42f, 0.235f, 1};    // success, deep enough for white words
    engine::Color brokenFace{0.706f, 0.204f, 0.204f, 1}; // danger, likewise
    float seconds = 2;

    void Awake() override;
    void LateUpdate() override;
    std::string TypeName() const override { return "RuleToast"; }
    void Inspect(engine::Inspector& in) const override;

    bool up() const { return left_ > 0; }
    bool kept() const { return kept_; }

private:
    void Raise(const std::string& words, bool kept);
    bool wasShown_ = false;
    std::string words_;
    bool kept_ = true;
    float left_ = 0;
};
