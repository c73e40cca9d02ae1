/* Drops files onto an X window the way a Linux file manager does: the source side of XDND
 * (protocol version 5) offering one type, text/uri-list, with the action XdndActionCopy.
 * Wine turns such a drop into WM_DROPFILES for the window under the pointer.
 *
 *   xdnd-drop [--title NAME] [--timeout SECONDS] [--at FX,FY] FILE...
 *       finds the viewable window titled NAME (default "Vandrel"), moves the pointer to the point
 *       FX,FY of it (fractions of its width and height, default 0.5,0.7) and drops the FILEs.
 *   xdnd-drop --find [--title NAME] [--timeout SECONDS]
 *       prints that window's id (0x...) once it is viewable.
 *
 * Every wait ends after the timeout (default 20 s, counted from the start for the window and
 * anew for each answer of the target). Exit status: 0 dropped (or found), 1 usage or bad file,
 * 2 no display or no such window, 3 the target refused the drop, 4 the target did not answer.
 */
#define _DEFAULT_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>

enum { kVersion = 5, kMaxUriList = 65536, kMaxDepth = 16 };

typedef struct {
    Atom aware, selection, enter, position, status, leave, drop, finished, actionCopy, typeUriList,
        typeTargets, netWmName, utf8String, stamp;
} Atoms;

typedef struct {
    Display* dpy;
    Atoms a;
    Window source;
    Window target;
    char uris[kMaxUriList];
    size_t urisLen;
    int served; /* how many times the target fetched the list */
} Drag;

static int xErrors;

/* A target that goes away mid-drag makes requests fail; that must end in a message, not abort. */
static int onXError(Display* dpy, XErrorEvent* e) {
    (void)dpy;
    (void)e;
    ++xErrors;
    return 0;
}

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* Waits until an X event is queued or the deadline passes; gives 0 on time-out. */
static int waitForEvent(Display* dpy, double deadline) {
    while (XPending(dpy) == 0) {
        const double left = deadline - now();
        if (left <= 0) {
            return 0;
        }
        const int fd = ConnectionNumber(dpy);
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval tv;
        tv.tv_sec = (time_t)left;
        tv.tv_usec = (suseconds_t)((left - (double)tv.tv_sec) * 1e6);
        if (select(fd + 1, &fds, NULL, NULL, &tv) < 0 && errno != EINTR) {
            return 0;
        }
    }
    return 1;
}

static int hasTitle(Drag* d, Window w, const char* title) {
    int match = 0;
    char* name = NULL;
    if (XFetchName(d->dpy, w, &name) && name != NULL) {
        match = strcmp(name, title) == 0;
        XFree(name);
    }
    if (!match) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* value = NULL;
        if (XGetWindowProperty(d->dpy, w, d->a.netWmName, 0, 1024, False, d->a.utf8String, &type,
                               &format, &count, &after, &value) == Success &&
            value != NULL) {
            match = format == 8 && strlen(title) == count && memcmp(value, title, count) == 0;
            XFree(value);
        }
    }
    if (match) {
        XWindowAttributes wa;
        match = XGetWindowAttributes(d->dpy, w, &wa) && wa.map_state == IsViewable;
    }
    return match;
}

/* Depth-first search below w for a viewable window whose title is exactly title. */
static Window findTitled(Drag* d, Window w, const char* title, int depth) {
    if (hasTitle(d, w, title)) {
        return w;
    }
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    Window found = None;
    if (depth < kMaxDepth && XQueryTree(d->dpy, w, &root, &parent, &children, &n)) {
        /* Topmost first: the stacking order lists the bottom child first. */
        for (unsigned int i = n; i > 0 && found == None; --i) {
            found = findTitled(d, children[i - 1], title, depth + 1);
        }
        if (children != NULL) {
            XFree(children);
        }
    }
    return found;
}

static Window waitForWindow(Drag* d, const char* title, double deadline) {
    for (;;) {
        const Window w = findTitled(d, DefaultRootWindow(d->dpy), title, 0);
        if (w != None || now() >= deadline) {
            return w;
        }
        const struct timespec pause = {0, 100 * 1000 * 1000};
        nanosleep(&pause, NULL);
    }
}

/* The XDND version the window speaks, or 0 when it takes no drops. */
static long awareVersion(Drag* d, Window w) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* value = NULL;
    long version = 0;
    if (XGetWindowProperty(d->dpy, w, d->a.aware, 0, 1, False, XA_ATOM, &type, &format, &count,
                           &after, &value) == Success &&
        value != NULL) {
        if (format == 32 && count == 1) {
            version = (long)*(Atom*)value;
        }
        XFree(value);
    }
    return version;
}

/* Appends s as a file:// URI and CR LF. Every byte outside the unreserved set and "/" is
 * percent-encoded, so the UTF-8 bytes of a Japanese name travel as %E8%A1%A8 and so on. */
static int appendUri(Drag* d, const char* path) {
    static const char hex[] = "0123456789ABCDEF";
    const char* prefix = "file://";
    size_t need = strlen(prefix) + 3 * strlen(path) + 2;
    if (d->urisLen + need >= sizeof d->uris) {
        return 0;
    }
    memcpy(d->uris + d->urisLen, prefix, strlen(prefix));
    d->urisLen += strlen(prefix);
    for (const unsigned char* p = (const unsigned char*)path; *p != 0; ++p) {
        const int plain = (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') ||
                          (*p >= '0' && *p <= '9') || strchr("-._~/", *p) != NULL;
        if (plain) {
            d->uris[d->urisLen++] = (char)*p;
        } else {
            d->uris[d->urisLen++] = '%';
            d->uris[d->urisLen++] = hex[*p >> 4];
            d->uris[d->urisLen++] = hex[*p & 15];
        }
    }
    d->uris[d->urisLen++] = '\r';
    d->uris[d->urisLen++] = '\n';
    return 1;
}

/* A server timestamp, got by touching a property of our own window. */
static Time serverTime(Drag* d) {
    XChangeProperty(d->dpy, d->source, d->a.stamp, XA_STRING, 8, PropModeAppend, NULL, 0);
    XEvent e;
    const double deadline = now() + 2.0;
    while (waitForEvent(d->dpy, deadline)) {
        XNextEvent(d->dpy, &e);
        if (e.type == PropertyNotify && e.xproperty.window == d->source) {
            return e.xproperty.time;
        }
    }
    return CurrentTime;
}

static void sendMessage(Drag* d, Atom type, long l1, long l2, long l3, long l4) {
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.display = d->dpy;
    e.xclient.window = d->target;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)d->source;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(d->dpy, d->target, False, NoEventMask, &e);
    XFlush(d->dpy);
}

/* Hands the URI list (or the list of types) to whoever asks for XdndSelection; any other
 * request is refused, as the protocol asks, with a property of None. */
static void answerSelection(Drag* d, const XSelectionRequestEvent* r) {
    XEvent reply;
    memset(&reply, 0, sizeof reply);
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = d->dpy;
    reply.xselection.requestor = r->requestor;
    reply.xselection.selection = r->selection;
    reply.xselection.target = r->target;
    reply.xselection.time = r->time;
    reply.xselection.property = None;
    const Atom property = r->property != None ? r->property : r->target;
    if (r->selection == d->a.selection && r->target == d->a.typeUriList) {
        XChangeProperty(d->dpy, r->requestor, property, d->a.typeUriList, 8, PropModeReplace,
                        (const unsigned char*)d->uris, (int)d->urisLen);
        reply.xselection.property = property;
        ++d->served;
    } else if (r->selection == d->a.selection && r->target == d->a.typeTargets) {
        const Atom types[2] = {d->a.typeTargets, d->a.typeUriList};
        XChangeProperty(d->dpy, r->requestor, property, XA_ATOM, 32, PropModeReplace,
                        (const unsigned char*)types, 2);
        reply.xselection.property = property;
    }
    XSendEvent(d->dpy, r->requestor, False, NoEventMask, &reply);
    XFlush(d->dpy);
}

/* Serves selection requests until the target sends a message of the given type; gives that
 * message's second data word, or -1 on time-out. */
static long awaitMessage(Drag* d, Atom type, double timeout) {
    const double deadline = now() + timeout;
    XEvent e;
    while (waitForEvent(d->dpy, deadline)) {
        XNextEvent(d->dpy, &e);
        if (e.type == SelectionRequest) {
            answerSelection(d, &e.xselectionrequest);
        } else if (e.type == ClientMessage && e.xclient.message_type == type &&
                   (Window)e.xclient.data.l[0] == d->target) {
            return e.xclient.data.l[1];
        }
    }
    return -1;
}

static void internAtoms(Display* dpy, Atoms* a) {
    a->aware = XInternAtom(dpy, "XdndAware", False);
    a->selection = XInternAtom(dpy, "XdndSelection", False);
    a->enter = XInternAtom(dpy, "XdndEnter", False);
    a->position = XInternAtom(dpy, "XdndPosition", False);
    a->status = XInternAtom(dpy, "XdndStatus", False);
    a->leave = XInternAtom(dpy, "XdndLeave", False);
    a->drop = XInternAtom(dpy, "XdndDrop", False);
    a->finished = XInternAtom(dpy, "XdndFinished", False);
    a->actionCopy = XInternAtom(dpy, "XdndActionCopy", False);
    a->typeUriList = XInternAtom(dpy, "text/uri-list", False);
    a->typeTargets = XInternAtom(dpy, "TARGETS", False);
    a->netWmName = XInternAtom(dpy, "_NET_WM_NAME", False);
    a->utf8String = XInternAtom(dpy, "UTF8_STRING", False);
    a->stamp = XInternAtom(dpy, "XDND_DROP_STAMP", False);
}

static int usage(void) {
    fputs(
        "usage: xdnd-drop [--title NAME] [--timeout SECONDS] [--at FX,FY] FILE...\n"
        "       xdnd-drop --find [--title NAME] [--timeout SECONDS]\n",
        stderr);
    return 1;
}

/* Runs the drop proper once the window, the pointer and the list are ready. */
static int dragAndDrop(Drag* d, long version, int px, int py, double timeout) {
    Window root = DefaultRootWindow(d->dpy);
    d->source = XCreateSimpleWindow(d->dpy, root, -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(d->dpy, d->source, PropertyChangeMask);
    const Time stamp = serverTime(d);
    XSetSelectionOwner(d->dpy, d->a.selection, d->source, stamp);
    if (XGetSelectionOwner(d->dpy, d->a.selection) != d->source) {
        fputs("xdnd-drop: could not own XdndSelection\n", stderr);
        return 2;
    }

    sendMessage(d, d->a.enter, version << 24, (long)d->a.typeUriList, None, None);
    sendMessage(d, d->a.position, 0, ((long)px << 16) | (long)py, (long)stamp,
                (long)d->a.actionCopy);
    const long status = awaitMessage(d, d->a.status, timeout);
    if (status < 0) {
        sendMessage(d, d->a.leave, 0, 0, 0, 0);
        fputs("xdnd-drop: no XdndStatus from the target\n", stderr);
        return 4;
    }
    if ((status & 1) == 0) {
        sendMessage(d, d->a.leave, 0, 0, 0, 0);
        fputs("xdnd-drop: the target does not accept the drop here\n", stderr);
        return 3;
    }

    sendMessage(d, d->a.drop, 0, (long)stamp, 0, 0);
    const long finished = awaitMessage(d, d->a.finished, timeout);
    if (finished < 0) {
        fputs("xdnd-drop: no XdndFinished from the target\n", stderr);
        return 4;
    }
    if ((finished & 1) == 0 || d->served == 0) {
        fprintf(stderr, "xdnd-drop: the target finished without taking the drop (fetched %d)\n",
                d->served);
        return 3;
    }
    XSetSelectionOwner(d->dpy, d->a.selection, None, CurrentTime);
    XDestroyWindow(d->dpy, d->source);
    XSync(d->dpy, False);
    return xErrors == 0 ? 0 : 3;
}

int main(int argc, char** argv) {
    const char* title = "Vandrel";
    double timeout = 20.0;
    double fx = 0.5, fy = 0.7;
    int find = 0;
    int first = 1;
    for (; first < argc && strncmp(argv[first], "--", 2) == 0; ++first) {
        const char* opt = argv[first];
        if (strcmp(opt, "--") == 0) {
            ++first;
            break;
        } else if (strcmp(opt, "--find") == 0) {
            find = 1;
        } else if (strcmp(opt, "--title") == 0 && first + 1 < argc) {
            title = argv[++first];
        } else if (strcmp(opt, "--timeout") == 0 && first + 1 < argc) {
            timeout = atof(argv[++first]);
        } else if (strcmp(opt, "--at") == 0 && first + 1 < argc) {
            if (sscanf(argv[++first], "%lf,%lf", &fx, &fy) != 2) {
                return usage();
            }
        } else {
            return usage();
        }
    }
    if (timeout <= 0 || fx < 0 || fx > 1 || fy < 0 || fy > 1 ||
        (find ? first != argc : first == argc)) {
        return usage();
    }

    static Drag d;
    for (int i = first; i < argc; ++i) {
        char absolute[PATH_MAX];
        if (realpath(argv[i], absolute) == NULL) {
            fprintf(stderr, "xdnd-drop: %s: %s\n", argv[i], strerror(errno));
            return 1;
        }
        if (!appendUri(&d, absolute)) {
            fputs("xdnd-drop: too many files for one drop\n", stderr);
            return 1;
        }
    }

    const double start = now();
    d.dpy = XOpenDisplay(NULL);
    if (d.dpy == NULL) {
        fputs("xdnd-drop: cannot open the X display\n", stderr);
        return 2;
    }
    XSetErrorHandler(onXError);
    internAtoms(d.dpy, &d.a);
    d.target = waitForWindow(&d, title, start + timeout);
    if (d.target == None) {
        fprintf(stderr, "xdnd-drop: no viewable window titled \"%s\" within %g s\n", title,
                timeout);
        return 2;
    }
    if (find) {
        printf("0x%lx\n", (unsigned long)d.target);
        return 0;
    }
    long version = awareVersion(&d, d.target);
    if (version <= 0) {
        fprintf(stderr, "xdnd-drop: window 0x%lx takes no XDND drops\n", (unsigned long)d.target);
        return 3;
    }
    if (version > kVersion) {
        version = kVersion;
    }

    XWindowAttributes wa;
    Window child;
    int x0 = 0, y0 = 0;
    XGetWindowAttributes(d.dpy, d.target, &wa);
    XTranslateCoordinates(d.dpy, d.target, DefaultRootWindow(d.dpy), 0, 0, &x0, &y0, &child);
    const int px = x0 + (int)(fx * (wa.width - 1));
    const int py = y0 + (int)(fy * (wa.height - 1));
    /* During a real drag the file manager is the active window, so the target has lost the
     * keyboard focus, and with it any focus state of its controls. */
    XSetInputFocus(d.dpy, None, RevertToNone, CurrentTime);
    XWarpPointer(d.dpy, None, DefaultRootWindow(d.dpy), 0, 0, 0, 0, px, py);
    XSync(d.dpy, False);

    const int rc = dragAndDrop(&d, version, px, py, timeout);
    XCloseDisplay(d.dpy);
    return rc;
}
