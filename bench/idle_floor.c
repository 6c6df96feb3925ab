/* The least an X client can do to show a clock: once a second, 100x40 pixels changed in a 540x960 window's
 * shared-memory picture and handed to the server (XShmPutImage, XFlush), its events read, then a poll of the
 * connection for a second. What this costs on a machine is the floor under the game's idle figure there.
 *
 * Build and run (prints the CPU of 20 s, in ms per 10 s; Debian packages libx11-dev, libxext-dev):
 *   cc -O2 bench/idle_floor.c -o /tmp/idle_floor -lX11 -lXext && DISPLAY=:N /tmp/idle_floor
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <stdio.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

static double CpuSeconds(void) {
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "no display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 540, 960, 0, 0, 0);
    XSelectInput(display, window, ExposureMask | StructureNotifyMask);
    XMapWindow(display, window);
    XShmSegmentInfo segment;
    XImage* image =
        XShmCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, NULL, &segment, 540, 960);
    if (!image) return 1;
    segment.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * 960, IPC_CREAT | 0600);
    segment.shmaddr = image->data = shmat(segment.shmid, NULL, 0);
    segment.readOnly = False;
    XShmAttach(display, &segment);
    XSync(display, False);
    shmctl(segment.shmid, IPC_RMID, NULL);
    GC gc = XCreateGC(display, window, 0, NULL);
    unsigned* pixels = (unsigned*)image->data;
    unsigned shade = 0;
    const int ticks = 23, measured = 20;  // three to settle, then twenty seconds
    double start = 0;
    for (int tick = 0; tick < ticks; ++tick) {
        if (tick == ticks - measured) start = CpuSeconds();
        XFlush(display);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
        struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 1000);
        shade += 0x010101;
        for (int y = 20; y < 60; ++y)
            for (int x = 200; x < 300; ++x) pixels[y * 540 + x] = shade;
        XShmPutImage(display, window, gc, image, 200, 20, 200, 20, 100, 40, False);
        XFlush(display);
    }
    printf("CPU in 10 s, one update a second: %.2f ms\n", (CpuSeconds() - start) * 1000 * 10 / measured);
    return 0;
}
