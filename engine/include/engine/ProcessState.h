// Process-wide state registry: every static the game keeps registers a reset, so tests start fresh.
#pragma once

#include <functional>

namespace engine {

// Registers a function that puts one piece of process-wide state back to a fresh process.
// Returns a dummy so it can initialise a namespace-scope variable.
bool RegisterProcessStateReset(std::function<void()> reset);

// Runs every registered reset, in registration order.
void ResetProcessState();

} // namespace engine
