// ShuffleList: every draw goes through engine::Random so that a seeded run repeats its quizzes.
#include "quiz/ShuffleList.h"

#include "engine/Random.h"

int ShuffleList::DrawIndex(int count) {
    return engine::Random::Range(0, count);
}
