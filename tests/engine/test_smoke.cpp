/*
 * Passes whenever the test program, fixture header included, compiles and runs.
 */
#include "support/SceneFixture.h"
TEST(Smoke, Builds) { SUCCEED(); }
