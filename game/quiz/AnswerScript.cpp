// AnswerScript: bar access with the authoring checked.
#include "quiz/AnswerScript.h"

#include "engine/Log.h"

#include <string>

// Switches one bar of a quiz answer on or off after checking that the index is in range and the
// reference is set.
void AnswerScript::SetBar(int index, bool on) const {
    if (index < 0 || index >= static_cast<int>(bars.size()) || !bars[static_cast<size_t>(index)]) {
        engine::Log::Error("AnswerScript: '" + entity()->name + "' has no bar " + std::to_string(index));
        return;
    }
    bars[static_cast<size_t>(index)]->SetActive(on);
}
