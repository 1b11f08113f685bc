// FixtureLayout: a grid of control boxes on the reference canvas.
#include "support/FixtureLayout.h"

#include "engine/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace testsupport {
namespace {

// Hands out boxes from a running count: PlaceControl takes the next number, splits it into a
// column and a row, and pins the box to its parent's top-left corner. The count outlives any one
// screen until ResetFixtureLayout zeroes it.
constexpr int kColumns = 8;
constexpr int kRows = 15;
constexpr float kCellWidth = 1280.0f / kColumns;
constexpr float kCellHeight = 720.0f / kRows;
constexpr float kBoxWidth = 150;
constexpr float kBoxHeight = 40;

int nextCell = 0;

} // namespace

void PlaceControl(engine::Entity* e) {
    // 120 cells in all: the 121st control wraps round and lands on the first one's box.
    const int cell = nextCell++ % (kColumns * kRows);
    auto* rt = e->GetComponent<engine::RectTransform>();
    if (!rt) rt = e->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    rt->sizeDelta = {kBoxWidth, kBoxHeight};
    // Offsets run down from the top, so y is negative: cell 9 is column 1, row 1, and its box goes
    // to (165, -52).
    rt->anchoredPosition = {static_cast<float>(cell % kColumns) * kCellWidth + 5,
                            -static_cast<float>(cell / kColumns) * kCellHeight - 4};
    if (!e->GetComponent<engine::Graphic>()) e->AddComponent<engine::Image>();
}

void detail::PassThroughGraphic(engine::Graphic* g) {
    if (g) g->raycastTarget = false;
}

void MakeCanvas(engine::Entity* e) {
    if (!e->GetComponent<engine::Canvas>()) e->AddComponent<engine::Canvas>();
    if (!e->GetComponent<engine::RectTransform>()) e->AddComponent<engine::RectTransform>();
}

void ResetFixtureLayout() {
    nextCell = 0;
}

} // namespace testsupport
