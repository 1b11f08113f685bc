// DebriefPanel: after a lesson, its rule events in order beside a map of the route seen from above,
// a marker at each event; choosing an event rings its marker and words it in full. It also shows the
// attempt's stars and the lesson's best on the results panel.
#pragma once

#include "debrief/AttemptRecord.h"

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {
class Button;
class Entity;
class Image;
class RectTransform;
class Text;
} // namespace engine

class DebriefPanel : public engine::Component {
public:
    static constexpr int kRowsPerPage = 6;
    static inline engine::Ref<DebriefPanel> ins;

    // One line of the list: a button whose child "Kept" or "Broken" (an icon of that look) shows.
    struct Row {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Text> label;
        engine::Ref<engine::Entity> kept;
        engine::Ref<engine::Entity> broken;
    };
    // One marker on the map: child "Kept" (a round tick) or "Broken" (a square cross) shows.
    struct Marker {
        engine::Ref<engine::Entity> root;
        engine::Ref<engine::Entity> kept;
        engine::Ref<engine::Entity> broken;
    };

    // --- authoring values ---
    // The panel the component fills; the component itself sits on an entity that stays active, so
    // its buttons are wired before the panel first shows.
    engine::Ref<engine::Entity> panel;
    std::vector<engine::Ref<engine::Image>> resultStars; // the results panel's three stars
    engine::Ref<engine::Text> bestText;                  // the results panel's best line
    engine::Ref<engine::RectTransform> map;              // the map's area; dots and markers are its children
    std::vector<engine::Ref<engine::RectTransform>> routeDots; // the route driven, spread along it
    std::vector<engine::Ref<engine::RectTransform>> planDots;  // the start, checkpoints and finish
    std::vector<Marker> markers;
    engine::Ref<engine::RectTransform> selection; // the ring round the chosen event's marker
    std::vector<Row> rows;
    engine::Ref<engine::Button> prevBtn;
    engine::Ref<engine::Button> nextBtn;
    engine::Ref<engine::Text> pageText;
    engine::Ref<engine::Text> detailText;
    engine::Ref<engine::Text> summaryText;
    engine::Ref<engine::Button> openBtn;  // on the results panel
    engine::Ref<engine::Button> closeBtn; // back to the results
    engine::Ref<engine::Button> watchBtn; // the attempt's replay, where one can be shown

    void Awake() override;
    std::string TypeName() const override { return "DebriefPanel"; }

    // The results panel: the attempt's stars lit, the rest dim, and the lesson's best.
    void ShowResult(int stars);
    // Fills the panel from the attempt's record and shows it, the first event chosen.
    void Open();
    void Close();
    // Chooses event `index` (of the whole attempt): its page shows, its row and marker are marked.
    void Select(int index);
    void Turn(int pages);

    int Selected() const { return selected_; }
    int Page() const { return page_; }
    int PageCount() const;
    // Where a ground point falls on the map, from the map's centre in its own units (x right, world z up).
    engine::Vector2 MapPoint(debrief::GroundPoint p) const;

private:
    void Layout();
    void ShowPage();

    // The ground area the map shows: its centre and scale (map units per metre).
    debrief::GroundPoint centre_{};
    float scale_ = 1;
    int selected_ = -1;
    int page_ = 0;
};
