// LessonBestStars: lights a tile's stars by the lesson's best.
#include "debrief/LessonBestStars.h"

#include "debrief/BestScores.h"

#include "engine/Entity.h"
#include "engine/ui/Image.h"
#include "engine/ui/Palette.h"
#include "engine/ui/Text.h"

namespace {
// A star not earned yet: grey that reads as empty on a tile.
constexpr engine::Color kTileStarUnearned(0.32f, 0.36f, 0.44f, 1);
} // namespace

void LessonBestStars::OnEnable() {
    Refresh();
}

void LessonBestStars::Refresh() {
    const auto best = debrief::BestScores::Lesson(level);
    const int earned = best ? best->stars : 0;
    for (size_t i = 0; i < stars.size(); ++i)
        if (engine::Image* star = stars[i].Get())
            star->color = static_cast<int>(i) < earned ? engine::palette::kGold : kTileStarUnearned;
    if (engine::Text* t = bestTime.Get()) {
        if (!best) {
            t->text = "";
            return;
        }
        t->text = debrief::LessonClock(best->seconds);
    }
}
