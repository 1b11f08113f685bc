// XPointer: XTest input and a screen grab with Xlib.
#include "app/XPointer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <string>
#include <thread>

namespace testsupport {
namespace {

// Drives an X display over the one connection that Open stores as a void pointer and this cast
// turns back into a Display. The other public methods use it unchecked, so Open must have
// succeeded first. Input goes to the server as XTest events, while the window methods look the
// game's window up by title on each call, so no handle to it can go stale between calls.
Display* Dpy(void* d) {
    return static_cast<Display*>(d);
}

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

// Without a successful Open there is nothing to release. The focus window goes first, since
// destroying it needs the connection.
XPointer::~XPointer() {
    if (!display_) return;
    if (other_) XDestroyWindow(Dpy(display_), other_);
    XCloseDisplay(Dpy(display_));
}

bool XPointer::Open(const std::string& display, std::string* why) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) {
        *why = "cannot open display " + display;
        return false;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
        XCloseDisplay(d);
        *why = "the display has no XTest extension";
        return false;
    }
    // Stored only once XTest is known to be there; a failed Open has closed its own connection and
    // leaves display_ as it was.
    display_ = d;
    return true;
}

// Polls the root's direct children every 50 ms; any viewable one counts, whatever its title.
bool XPointer::WaitForWindow(double seconds) {
    Display* d = Dpy(display_);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
        unsigned count = 0;
        bool shown = false;
        if (XQueryTree(d, root, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !shown; ++i) {
                XWindowAttributes a;
                shown = XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable;
            }
            if (children) XFree(children);
        }
        if (shown) return true;
        Pause(50);
    }
    return false;
}

// The pauses keep move, press and release 100 ms apart, so a program that samples input once a
// frame can see each of them.
void XPointer::Click(int x, int y) {
    Display* d = Dpy(display_);
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XFlush(d);
    Pause(100);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XFlush(d);
    Pause(100);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XFlush(d);
}

bool XPointer::Grab(sdl_gl::Pixels* out) {
    Display* d = Dpy(display_);
    // Has the server finish the requests already sent on this connection before the picture is
    // taken; False keeps queued events.
    XSync(d, False);
    const Window root = DefaultRootWindow(d);
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, root, &a)) return false;
    XImage* image = XGetImage(d, root, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (!image) return false;
    out->width = a.width;
    out->height = a.height;
    // Alpha is filled with 255 here because the loop writes only the three colour bytes.
    out->rgba.assign(static_cast<size_t>(a.width) * static_cast<size_t>(a.height) * 4, 255);
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            uint8_t* o =
                &out->rgba[(static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) *
                           4];
            // The shifts expect red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: pixel
            // 0x336699 gives 51, 102, 153.
            o[0] = static_cast<uint8_t>((p & image->red_mask) >> 16);
            o[1] = static_cast<uint8_t>((p & image->green_mask) >> 8);
            o[2] = static_cast<uint8_t>(p & image->blue_mask);
        }
    }
    XDestroyImage(image);
    return true;
}

void XPointer::Key(const std::string& key, const std::string& modifier) {
    Display* d = Dpy(display_);
    // Keycode 0 means no modifier, either because none was asked for or because the keysym has no
    // key here; the modifier events are then skipped.
    const KeyCode mod = modifier.empty() ? 0 : XKeysymToKeycode(d, XStringToKeysym(modifier.c_str()));
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(key.c_str()));
    if (mod) XTestFakeKeyEvent(d, mod, True, CurrentTime);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XFlush(d);
    Pause(50);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    // Released after the key, so the modifier is down for the whole press.
    if (mod) XTestFakeKeyEvent(d, mod, False, CurrentTime);
    XFlush(d);
}

namespace {
// The window titled `title` at or under `w`: a window manager puts the game's own window into a frame
// of its own, so it is looked for by name through the whole tree.
Window FindTitled(Display* d, Window w, const char* title) {
    char* name = nullptr;
    const bool match = XFetchName(d, w, &name) && name && std::string(name) == title;
    if (name) XFree(name);
    if (match) {
        // A hidden window with the right title is not returned; the search goes on among its
        // children.
        XWindowAttributes a;
        if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return w;
    }
    Window root = 0, parent = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i)
        found = FindTitled(d, children[i], title);
    if (children) XFree(children);
    return found;
}
} // namespace

// Returns 0 when no viewable window carries the title, which the callers turn into false.
unsigned long XPointer::FindGameWindow() {
    Display* d = Dpy(display_);
    return FindTitled(d, DefaultRootWindow(d), "Driving School");
}

bool XPointer::WindowManagerRunning() {
    Display* d = Dpy(display_);
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    // The call also succeeds when the property is absent, so the item count decides. One 32-bit
    // unit is enough to show it exists.
    const bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, AnyPropertyType, &type,
                                          &format, &items, &left, &data) == Success &&
                       items > 0;
    if (data) XFree(data);
    return found;
}

bool XPointer::GameWindow(Box* out) {
    Display* d = Dpy(display_);
    XSync(d, False);
    const Window w = FindGameWindow();
    XWindowAttributes a;
    if (!w || !XGetWindowAttributes(d, w, &a)) return false;
    int x = 0, y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a frame. Translating the
    // window's own origin gives root coordinates: at (5, 25) inside a borderless frame at (100,
    // 50), it yields (105, 75).
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    *out = {x, y, a.width, a.height};
    return true;
}

bool XPointer::ResizeGame(int width, int height) {
    Display* d = Dpy(display_);
    const Window w = FindGameWindow();
    if (!w) return false;
    XResizeWindow(d, w, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(d, False);
    return true;
}

bool XPointer::FocusElsewhere() {
    Display* d = Dpy(display_);
    if (!other_) {
        // A small window in the corner, kept off the game's picture as far as it can be.
        XSetWindowAttributes attrs;
        // Keeps a window manager from framing, placing or managing this window.
        attrs.override_redirect = True;
        other_ = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 4, 4, 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWOverrideRedirect, &attrs);
        XMapRaised(d, other_);
        XSync(d, False);
        // The window is made once and reused; X refuses focus to a window that is not viewable, so
        // mapping gets time to take effect.
        Pause(100);
    }
    XSetInputFocus(d, other_, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
    return true;
}

bool XPointer::FocusGame() {
    Display* d = Dpy(display_);
    const Window w = FindGameWindow();
    if (!w) return false;
    // Safe from that refusal as long as the window stays viewable, since the lookup returns only
    // viewable ones.
    XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
    return true;
}

bool XPointer::CloseGame() {
    Display* d = Dpy(display_);
    const Window w = FindGameWindow();
    if (!w) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    // Format 32 makes the server read the data as the long values set below.
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window. True means
    // the request was sent, not that the game has closed.
    XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
    return true;
}

} // namespace testsupport
