#include "app/XProbe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

struct XProbe::Shared {
    XShmSegmentInfo info{};
    XImage* image = nullptr;
};

namespace {

Display* x(void* display) {
    return static_cast<Display*>(display);
}

}  // namespace

std::int64_t XProbe::now() {
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

XProbe::XProbe(QRect area) : area_(area) {
    Display* display = XOpenDisplay(nullptr);
    display_ = display;
    if (!display || !XShmQueryExtension(display)) return;
    auto* shared = new Shared;
    const int screen = DefaultScreen(display);
    shared->image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                                    nullptr, &shared->info, area.width(), area.height());
    if (!shared->image) {
        delete shared;
        return;
    }
    shared->info.shmid = shmget(IPC_PRIVATE, shared->image->bytes_per_line * shared->image->height, IPC_CREAT | 0600);
    shared->info.shmaddr = shared->image->data = static_cast<char*>(shmat(shared->info.shmid, nullptr, 0));
    shared->info.readOnly = False;
    XShmAttach(display, &shared->info);
    XSync(display, False);
    shmctl(shared->info.shmid, IPC_RMID, nullptr);  // gone once both sides let go
    shared_ = shared;
}

XProbe::~XProbe() {
    if (shared_) {
        XShmDetach(x(display_), &shared_->info);
        XDestroyImage(shared_->image);
        shmdt(shared_->info.shmaddr);
        delete shared_;
    }
    if (display_) XCloseDisplay(x(display_));
}

XProbe::Sample XProbe::sample() {
    Display* display = x(display_);
    const Window root = DefaultRootWindow(display);
    XImage* image = nullptr;
    if (shared_) {
        XShmGetImage(display, root, shared_->image, area_.x(), area_.y(), AllPlanes);
        image = shared_->image;
    } else {
        image = XGetImage(display, root, area_.x(), area_.y(), area_.width(), area_.height(), AllPlanes, ZPixmap);
    }
    Sample sample;
    sample.ns = now();
    if (!image) return sample;
    long red = 0, green = 0, blue = 0;
    bool black = true, white = true;
    for (int row = 0; row < image->height; ++row)
        for (int column = 0; column < image->width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            const int r = int((pixel >> 16) & 0xff), g = int((pixel >> 8) & 0xff), b = int(pixel & 0xff);
            red += r;
            green += g;
            blue += b;
            black = black && r < 8 && g < 8 && b < 8;
            white = white && r > 247 && g > 247 && b > 247;
        }
    const long count = long(image->width) * image->height;
    sample.mean = QColor(int(red / count), int(green / count), int(blue / count));
    sample.black = black;
    sample.white = white;
    if (!shared_) XDestroyImage(image);
    return sample;
}

std::int64_t XProbe::click(QPoint at) {
    Display* display = x(display_);
    XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XFlush(display);
    const std::int64_t released = now();
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    return released;
}

int colourDistance(QColor a, QColor b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}
