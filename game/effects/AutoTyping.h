// AutoTyping: text that types itself out into a text widget at a number of characters per second.
// With `reveal` on, it types in whatever its own text widget is given instead: the widget keeps the
// whole text and the window draws its first characters (Text::visibleCharacters), so what the text
// says never changes under the game; at the lowest quality it shows at once.
#pragma once

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

#include <string>

class AutoTyping : public engine::Component {
public:
    // --- authoring values ---
    std::string textToType; // typed on the first frame
    float speed = 10;       // characters per second
    bool reveal = false;    // type in each new text of this entity's own widget, on real time

    void Start() override;
    void Update() override;
    void Run(const std::string& text, engine::Text* label);
    engine::Coroutine StartTyping(std::string text, engine::Ref<engine::Text> label);

    // The first `count` characters (UTF-8 code points) of text, and how many it has.
    static std::string Prefix(const std::string& text, int count);
    static int Length(const std::string& text);

    std::string TypeName() const override { return "AutoTyping"; }

private:
    std::string revealing_;    // the text being typed in
    float revealElapsed_ = -1; // characters due so far; below 0 when all of it shows
};
