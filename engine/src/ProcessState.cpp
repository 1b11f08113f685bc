// Process-wide state registry.
#include "engine/ProcessState.h"

#include <vector>

namespace engine {
namespace {
// Keeps reset callbacks and runs them in registration order; the function-local list is built on
// first use, so static initialisers can register.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
} // namespace

bool RegisterProcessStateReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void ResetProcessState() {
    for (auto& r : Resets())
        r();
}

} // namespace engine
