// AutoTyping: the typing routine. Characters are counted as code points, so a cut never splits one.
#include "effects/AutoTyping.h"

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/QualitySettings.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Types text into a widget in two ways. Run starts a coroutine that writes a growing prefix on
// game time; with reveal on, Update leaves the text whole and moves only visibleCharacters, on
// unscaled time. Both count the bytes that begin a code point: a UTF-8 continuation byte such as
// 0xA9 masks to 0x80 and is not counted.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
} // namespace

int AutoTyping::Length(const std::string& text) {
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

std::string AutoTyping::Prefix(const std::string& text, int count) {
    if (count <= 0) return {};
    size_t i = 0;
    int seen = 0;
    for (; i < text.size(); ++i) {
        if (!IsContinuationByte(text[i])) {
            // Stops at the start of the character after the last wanted one: for bytes C3 A9 21
            // and count 1 it cuts at 2, keeping both bytes of the first.
            if (seen == count) break;
            ++seen;
        }
    }
    return text.substr(0, i);
}

void AutoTyping::Start() {
    if (!reveal) Run(textToType, GetComponent<engine::Text>());
}

void AutoTyping::Update() {
    if (!reveal) return;
    engine::Text* label = GetComponent<engine::Text>();
    if (!label) return;
    // A change is found by comparison, so setting the same text again does not retype it.
    if (label->text != revealing_) {
        revealing_ = label->text;
        revealElapsed_ = engine::QualitySettings::GetQualityLevel() > 0 && speed > 0 ? 0.0f : -1.0f;
    }
    if (revealElapsed_ < 0) {
        label->visibleCharacters = -1;
        return;
    }
    // The cap keeps the float within int range for the cast.
    const int shown = static_cast<int>(std::min(revealElapsed_, 1e6f));
    if (shown >= Length(revealing_)) {
        revealElapsed_ = -1;
        label->visibleCharacters = -1;
        return;
    }
    label->visibleCharacters = shown;
    revealElapsed_ += engine::Time::unscaledDeltaTime() * speed;
}

void AutoTyping::Run(const std::string& text, engine::Text* label) {
    if (!label) {
        engine::Log::Warning("AutoTyping on '" + entity()->name + "' has no text to type into");
        return;
    }
    StartCoroutine(StartTyping(text, label), "StartTyping");
}

// Text is taken by value because the coroutine outlives the caller's string.
engine::Coroutine AutoTyping::StartTyping(std::string text, engine::Ref<engine::Text> label) {
    const int length = Length(text);
    float elapsed = 0;
    int shown = 0;
    while (true) {
        engine::Text* out = label.Get();
        if (!out) co_return;
        if (shown >= length) {
            out->text = text;
            co_return;
        }
        elapsed += engine::Time::deltaTime() * speed;
        // Clamped before the conversion: a huge or non-finite typing speed makes elapsed one too.
        const double whole = std::floor(static_cast<double>(elapsed));
        // The negated test also sends NaN to 0, and infinity takes the length branch, so neither
        // reaches the cast.
        shown = !(whole > 0) ? 0 : whole >= static_cast<double>(length) ? length : static_cast<int>(whole);
        out->text = Prefix(text, shown);
        co_await engine::NextFrame();
    }
}
