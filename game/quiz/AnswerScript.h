// AnswerScript: the marks of one quiz answer button (highlighter, three bars, right and wrong ticks).
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"

#include <vector>

class AnswerScript : public engine::Component {
public:
    // Authoring values.
    engine::Ref<engine::Image> highLighter;
    std::vector<engine::Ref<engine::Entity>> bars; // 0 neutral, 1 right, 2 wrong
    engine::Ref<engine::Entity> greenTick;
    engine::Ref<engine::Entity> redTick;

    static constexpr int kNeutralBar = 0;
    static constexpr int kRightBar = 1;
    static constexpr int kWrongBar = 2;

    // Shows or hides one bar; a missing bar is an authoring slip and is logged.
    void SetBar(int index, bool on) const;
};
