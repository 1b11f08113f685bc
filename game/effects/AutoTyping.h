// AutoTyping: text that types itself out into a text widget at a number of characters per second.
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

    void Start() override;
    void Run(const std::string& text, engine::Text* label);
    engine::Coroutine StartTyping(std::string text, engine::Ref<engine::Text> label);

    // The first `count` characters (UTF-8 code points) of text, and how many it has.
    static std::string Prefix(const std::string& text, int count);
    static int Length(const std::string& text);

    std::string TypeName() const override { return "AutoTyping"; }
};
