// LessonBestStars: a level tile's best for its lesson, from the best scores: its star pictures
// lit up to the best stars earned (the rest dim) and, when given, a text with the best time. A tile
// with a star slot carries it with its stars; it reads the scores each time the tile is shown.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

class LessonBestStars : public engine::Component {
public:
    int level = 0;                                 // 0-based career lesson. Authoring value.
    std::vector<engine::Ref<engine::Image>> stars; // the slot's pictures, in order. Authoring value.
    engine::Ref<engine::Text> bestTime;            // optional. Authoring value.

    void OnEnable() override;
    std::string TypeName() const override { return "LessonBestStars"; }

    // Reads the best scores again (the tile is shown already).
    void Refresh();
};
