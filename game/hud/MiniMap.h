// MiniMap: the small map of a driving screen: the route as a line, its stops as dots with the next
// one ringed, and the player car as an arrow pointing where it faces.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"

#include <string>
#include <vector>

namespace engine {
class Entity;
} // namespace engine

// North up: the world's +z is up on the map and +x to the right. The whole route fits the frame
// (at least kMinSpan metres across), so the map does not move; the car's arrow moves over it and
// stays inside the frame when the car leaves the route's area. Each frame it reads the running
// level: a lesson's start, checkpoints and finish with the checkpoint it waits for, or a parking
// level's start and spots with the one to reach next. Its pieces are children it makes itself.
class MiniMap : public engine::Component {
public:
    static constexpr float kMinSpan = 60;

    struct View {
        std::vector<engine::Vector3> route; // the stops in driving order, the first where the car began
        int next = -1;                      // the stop to reach next; -1 none
        bool hasCar = false;
        engine::Vector3 car{0, 0, 0};
        float carYaw = 0; // degrees, 0 facing +z, 90 facing +x
    };

    float margin = 14;                             // canvas units between the frame's edge and the route
    float lineWidth = 5;                           // the route's line
    float stopSize = 12;                           // a stop's dot
    float arrowSize = 30;                          // the car's arrow
    engine::Color line{0.184f, 0.502f, 0.929f, 1}; // secondary blue
    engine::Color stop{1, 1, 1, 1};
    engine::Color nextStop{0.949f, 0.788f, 0.298f, 1}; // gold
    engine::Color arrow{1, 1, 1, 1};

    void LateUpdate() override;
    std::string TypeName() const override { return "MiniMap"; }
    void Inspect(engine::Inspector& in) const override;

    // Draws this view now (what LateUpdate does with the running level's).
    void Show(const View& view);
    const View& shown() const { return view_; }
    // Where a world point lies on the map, in canvas units from the frame's middle (the car's arrow
    // is kept inside the frame; the route always is).
    engine::Vector2 MapPoint(const engine::Vector3& p) const;
    // The map pieces, for tests: the route's segments, its stops, the next stop's ring and the car.
    const std::vector<engine::Ref<engine::Image>>& segments() const { return segments_; }
    const std::vector<engine::Ref<engine::Image>>& stops() const { return stops_; }
    engine::Image* nextRing() const { return ring_.Get(); }
    engine::Image* carArrow() const { return arrow_.Get(); }

    // What the running lesson or parking level shows; an empty view when neither runs.
    View Gather();

private:
    engine::Vector2 FrameSize() const;
    void Rebuild();
    engine::Image* Piece(const std::string& name, const std::string& sprite, engine::Color c);

    View view_;
    engine::Vector2 centre_{0, 0}; // the world's x, z at the frame's middle
    float scale_ = 1;              // canvas units per metre
    std::vector<engine::Ref<engine::Image>> segments_, stops_;
    engine::Ref<engine::Image> ring_, arrow_;
    // A parking level's start: where its car was first seen, for the layout it was seen in.
    std::vector<engine::Vector3> parkingStart_;
    engine::Ref<engine::Entity> layoutSeen_;
};
