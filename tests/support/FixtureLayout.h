// FixtureLayout: boxes for the miniature screens that tests build.
//
// A fixture screen is made without a designer's layout: every widget would fill the whole canvas and
// the last one drawn would cover all the others, so no finger (and no test's click, which goes
// through the same hit test) could reach them. These helpers give each control a box of its own, in
// reading order on a grid of the 1280 x 720 reference canvas, and keep decorations out of the hit
// test: a screen a player could press, as small as a fixture needs.
#pragma once

namespace engine {
class Entity;
class Graphic;
} // namespace engine

namespace testsupport {

// Puts e in the next free cell of the grid (a 150 x 40 box; eight to a row from the top left,
// fifteen rows) with an image that catches the pointer. The cells are counted afresh for each
// harness; a control's box is placed in its parent's rectangle, which for the fixtures' plain
// panels is the whole canvas.
void PlaceControl(engine::Entity* e);
// A text or image that shows but lets the pointer through to what lies under it.
template <class G>
G* PassThrough(G* g);

// Makes e the root of a canvas on the 1280 x 720 reference, drawn above the canvases made before it.
void MakeCanvas(engine::Entity* e);

// Starts the grid again from its first cell (each harness does).
void ResetFixtureLayout();

namespace detail {
void PassThroughGraphic(engine::Graphic* g);
}

template <class G>
G* PassThrough(G* g) {
    detail::PassThroughGraphic(g);
    return g;
}

} // namespace testsupport
