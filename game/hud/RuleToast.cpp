// RuleToast: follows the game's rule pop-up.
#include "hud/RuleToast.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// Turns a pop-up that comes and goes into a toast with its own timer. Awake silences the source
// picture and text; LateUpdate then polls them and calls Raise, which fills the toast and sets
// left_, the time LateUpdate counts down before hiding it. The verdict comes from the pop-up's
// tint: whichever of followColor and violateColor is nearer by squared RGB distance, a tie
// counting as kept.
float Distance(const engine::Color& a, const engine::Color& b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
    return r * r + g * g + bl * bl;
}

bool Blank(const std::string& s) {
    return s.find_first_not_of(" \t\n") == std::string::npos;
}

} // namespace

void RuleToast::Awake() {
    // The game keeps setting the pop-up's colour and words; only the toast draws them.
    if (engine::Image* s = source.Get()) s->SetEnabled(false);
    if (engine::Text* t = sourceText.Get()) t->SetEnabled(false);
    if (engine::Entity* e = toast.Get()) e->SetActive(false);
}

void RuleToast::LateUpdate() {
    const engine::Image* s = source.Get();
    const engine::Text* t = sourceText.Get();
    const bool shown = s && s->entity()->activeInHierarchy();
    const std::string words = t ? t->text : std::string();
    // A fresh showing raises the toast even with the same words as before; while the pop-up stays
    // up, only changed words do.
    if (shown && !Blank(words) && (!wasShown_ || words != words_))
        Raise(words, Distance(s->color, followColor) <= Distance(s->color, violateColor));
    wasShown_ = shown;
    if (left_ > 0) {
        left_ -= engine::Time::deltaTime();
        if (left_ <= 0)
            if (engine::Entity* e = toast.Get()) e->SetActive(false);
    }
}

void RuleToast::Raise(const std::string& words, bool kept) {
    words_ = words;
    kept_ = kept;
    // Starts the full time again, even when an earlier toast is still up.
    left_ = seconds;
    if (engine::Text* label = text.Get()) label->text = words;
    if (engine::Image* f = face.Get()) f->color = kept ? keptFace : brokenFace;
    // A tick for a rule kept, a warning sign for one broken.
    if (engine::Image* i = icon.Get()) i->sprite = kept ? "check" : "alert";
    if (engine::Entity* e = toast.Get()) e->SetActive(true);
}

void RuleToast::Inspect(engine::Inspector& in) const {
    in.Field("words", words_);
    in.Field("kept", kept_);
    in.Field("left", left_);
}
