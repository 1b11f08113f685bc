// XPointer: XTest input and a screen grab with Xlib.
#include "app/XPointer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

namespace testsupport {
namespace {

Display* Dpy(void* d) {
    return static_cast<Display*>(d);
}

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

XPointer::~XPointer() {
    if (display_) XCloseDisplay(Dpy(display_));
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
    display_ = d;
    return true;
}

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
    XSync(d, False);
    const Window root = DefaultRootWindow(d);
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, root, &a)) return false;
    XImage* image = XGetImage(d, root, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (!image) return false;
    out->width = a.width;
    out->height = a.height;
    out->rgba.assign(static_cast<size_t>(a.width) * static_cast<size_t>(a.height) * 4, 255);
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            uint8_t* o =
                &out->rgba[(static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) *
                           4];
            o[0] = static_cast<uint8_t>((p & image->red_mask) >> 16);
            o[1] = static_cast<uint8_t>((p & image->green_mask) >> 8);
            o[2] = static_cast<uint8_t>(p & image->blue_mask);
        }
    }
    XDestroyImage(image);
    return true;
}

} // namespace testsupport
