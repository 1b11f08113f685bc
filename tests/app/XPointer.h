// XPointer: a real pointer on an X display, moved and pressed through the XTest extension as a mouse
// would be, and the picture the display shows. For window tests under their private Xvfb.
#pragma once

#include "sdl_gl/Pixels.h"

#include <string>

namespace testsupport {

class XPointer {
public:
    XPointer() = default;
    ~XPointer();
    XPointer(const XPointer&) = delete;
    XPointer& operator=(const XPointer&) = delete;

    // Connects to the display; false with the reason (no display, no XTest).
    bool Open(const std::string& display, std::string* why);
    // Waits up to `seconds` for a window to be shown on the screen; false when none came.
    bool WaitForWindow(double seconds);
    // The left button pressed and let go at a point of the screen (from its top-left corner).
    void Click(int x, int y);
    // What the screen shows now, rows from the top.
    bool Grab(sdl_gl::Pixels* out);

private:
    void* display_ = nullptr;
};

} // namespace testsupport
