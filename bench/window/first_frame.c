/* Time from a program's launch to its first painted frame, seen from outside the program.
 *
 *   first_frame [--snapshot file.ppm] [--timeout seconds] -- program [args...]
 *
 * Watches the root window for new top-level windows, puts a Damage object on each as soon as
 * it is created (before it can be mapped), forks and execs the program, and reports the time
 * from just before exec to the first damage of a mapped window, in milliseconds, on standard
 * output. Qt's windows have no background (None), so the server paints nothing when they map:
 * the first damage is the program's own first frame. The program is killed afterwards. A
 * Damage object on the root window, made before the launch, is the safety net for a window
 * that draws before its own object exists (it reports drawing in child windows as well).
 * --snapshot saves the window as it stands at that moment, to check that claim by eye.
 * A first damage that leaves the window all black is an unpainted backing store put up before
 * the program drew anything: it is reported on standard error and the wait goes on.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define MAX_WINDOWS 64

struct watched {
    Window window;
    Damage damage;
    int mapped;
};

static struct watched windows[MAX_WINDOWS];
static int window_count;

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static struct watched* find(Window w)
{
    for (int i = 0; i < window_count; ++i)
        if (windows[i].window == w)
            return &windows[i];
    return NULL;
}

/* A window may be gone again before we reach it: ignore the errors that causes. */
static int ignore_errors(Display* d, XErrorEvent* e)
{
    (void)d;
    (void)e;
    return 0;
}

/* Whether the window shows nothing but black at five points: centre and near the corners. */
static int all_black(Display* dpy, Window w)
{
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(dpy, w, &attrs) || attrs.width < 4 || attrs.height < 4)
        return 0;
    const int xs[5] = {attrs.width / 2, 2, attrs.width - 3, 2, attrs.width - 3};
    const int ys[5] = {attrs.height / 2, 2, 2, attrs.height - 3, attrs.height - 3};
    for (int i = 0; i < 5; ++i) {
        XImage* image = XGetImage(dpy, w, xs[i], ys[i], 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        const unsigned long p = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        if (p != 0)
            return 0;
    }
    return 1;
}

static void save_ppm(Display* dpy, Window w, const char* path)
{
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(dpy, w, &attrs))
        return;
    XImage* image = XGetImage(dpy, w, 0, 0, (unsigned)attrs.width, (unsigned)attrs.height, AllPlanes, ZPixmap);
    if (!image)
        return;
    FILE* out = fopen(path, "wb");
    if (out) {
        fprintf(out, "P6\n%d %d\n255\n", attrs.width, attrs.height);
        for (int y = 0; y < attrs.height; ++y)
            for (int x = 0; x < attrs.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                const unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
                fwrite(rgb, 1, 3, out);
            }
        fclose(out);
    }
    XDestroyImage(image);
}

int main(int argc, char* argv[])
{
    const char* snapshot = NULL;
    double timeout_s = 20;
    int first = 1;
    for (; first < argc; ++first) {
        if (!strcmp(argv[first], "--snapshot") && first + 1 < argc)
            snapshot = argv[++first];
        else if (!strcmp(argv[first], "--timeout") && first + 1 < argc)
            timeout_s = atof(argv[++first]);
        else if (!strcmp(argv[first], "--")) {
            ++first;
            break;
        } else
            break;
    }
    if (first >= argc) {
        fprintf(stderr, "usage: %s [--snapshot file.ppm] [--timeout s] -- program [args...]\n", argv[0]);
        return 2;
    }

    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "first_frame: cannot open the display\n");
        return 2;
    }
    int damage_event, damage_error;
    if (!XDamageQueryExtension(dpy, &damage_event, &damage_error)) {
        fprintf(stderr, "first_frame: the server has no DAMAGE extension\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    /* The root's Damage object sees drawing in every window below it. It exists before the
     * launch, so it catches a first frame drawn before we could watch the window itself. */
    XDamageCreate(dpy, root, XDamageReportNonEmpty);
    XSync(dpy, False);

    /* The child writes the launch time just before exec, where the parent can read it. */
    double* launched = mmap(NULL, sizeof(double), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (launched == MAP_FAILED) {
        perror("first_frame: mmap");
        return 2;
    }
    *launched = 0;
    const pid_t child = fork();
    if (child < 0) {
        perror("first_frame: fork");
        return 2;
    }
    if (child == 0) {
        close(ConnectionNumber(dpy));
        *launched = now_ms();
        execvp(argv[first], &argv[first]);
        perror("first_frame: exec");
        _exit(127);
    }

    const double deadline = now_ms() + timeout_s * 1e3;
    double painted = -1;
    int caught_by_root = 0;
    const int fd = ConnectionNumber(dpy);
    while (painted < 0) {
        while (painted < 0 && XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            const double t = now_ms();
            if (ev.type == CreateNotify && ev.xcreatewindow.parent == root) {
                if (window_count < MAX_WINDOWS) {
                    struct watched* w = &windows[window_count++];
                    w->window = ev.xcreatewindow.window;
                    w->damage = XDamageCreate(dpy, w->window, XDamageReportNonEmpty);
                    w->mapped = 0;
                }
            } else if (ev.type == MapNotify) {
                struct watched* w = find(ev.xmap.window);
                if (w)
                    w->mapped = 1;
            } else if (ev.type == damage_event + XDamageNotify) {
                const XDamageNotifyEvent* de = (const XDamageNotifyEvent*)&ev;
                struct watched* w = find(de->drawable);
                int any_mapped = 0;
                for (int i = 0; i < window_count; ++i)
                    any_mapped |= windows[i].mapped;
                if ((w && w->mapped) || (de->drawable == root && any_mapped)) {
                    const Window shown = w ? w->window : root;
                    if (all_black(dpy, shown)) {
                        fprintf(stderr, "first_frame: an unpainted, all-black frame came first at %.1f ms\n",
                                t - *launched);
                        XDamageSubtract(dpy, de->damage, None, None);
                        continue;
                    }
                    painted = t;
                    caught_by_root = de->drawable == root;
                    if (snapshot)
                        save_ppm(dpy, shown, snapshot);
                } else {
                    XDamageSubtract(dpy, de->damage, None, None);
                }
            }
        }
        if (painted >= 0)
            break;
        const double left = deadline - now_ms();
        if (left <= 0)
            break;
        struct pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, (int)left + 1) < 0 && errno != EINTR)
            break;
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            fprintf(stderr, "first_frame: the program ended before it painted (status %d)\n", status);
            return 1;
        }
    }

    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
    if (painted < 0) {
        fprintf(stderr, "first_frame: no frame within %.0f s\n", timeout_s);
        return 1;
    }
    printf("%.3f\n", painted - *launched);
    if (caught_by_root)
        fprintf(stderr, "first_frame: the window was painted before its own Damage object existed; "
                        "the root's caught the frame\n");
    XCloseDisplay(dpy);
    return 0;
}
