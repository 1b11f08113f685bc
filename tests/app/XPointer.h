// XPointer: a real pointer and keyboard on an X display, pressed through the XTest extension as a
// player's hands would, what a window manager does to a window (resize, focus, close), and the
// picture the display shows. For window tests under their private Xvfb (which has no window manager).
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

    // A key (an X keysym name such as "F11" or "Return") pressed and let go, with a modifier key
    // ("Alt_L") held around it when one is given.
    void Key(const std::string& key, const std::string& modifier = "");

    // The game's window (the shown window titled as the game's): its place on the screen and size.
    // False when there is none.
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };
    bool GameWindow(Box* out);
    // Resizes the game's window as a window manager would on a drag of its edge.
    bool ResizeGame(int width, int height);
    // Gives the keyboard focus to a window of our own (another program coming to the front), and
    // back to the game's window.
    bool FocusElsewhere();
    bool FocusGame();
    // Asks the game's window to close, as its title bar's close button does (WM_DELETE_WINDOW).
    bool CloseGame();
    // Whether a window manager runs on the display (it says so on the root window).
    bool WindowManagerRunning();

private:
    unsigned long FindGameWindow();
    void* display_ = nullptr;
    unsigned long other_ = 0; // our own window that takes the focus away
};

} // namespace testsupport
