// Launches a program on the X display and measures what a person sees of it: the time from the
// launch until its window first shows text, the peak memory of the program and its children,
// and, while a given command runs (a key held down, say), the processor time that they and the X
// server use. The same measurement for Pagrel and for its peers, so that their figures compare.
//
//   x11_probe [--settle MS] [--before CMD] [--measure CMD] [--server PID] [--timeout MS]
//             [--box X,Y,W,H] [--any-client 1] -- PROGRAM ARGS...
//
// The window shows text once the box (window coordinates from its top-left corner, by default
// the top 120 rows of the whole window) holds at least three lines of it: runs of pixel rows
// with ink (pixels other than the box's commonest colour), apart from each other by rows
// without, each with enough ink for a line of characters. A title bar, a menu bar or an empty
// view outside the box, or a cursor inside it, prove nothing. The box is read again as soon as
// the last look has been answered.
//
// The program's window is the largest viewable top-level window that names its process
// (_NET_WM_PID); with --any-client 1, for programs that name none (xedit), any viewable one with
// a WM_CLASS, the display being the program's alone.
//
// Prints, each on a line of its own:
//   first frame: N.N ms
//   window: W x H                           (its size when the text showed)
//   looks: N, one every M.MM ms             (how often the box was read until then)
//   peak memory: X MB
//   window measured: W x H                  (only with --measure: its size then)
//   cpu: P.P ms program, S.S ms server      (only with --measure: while it ran)
// The commands run through sh with PROBE_WINDOW set to the window's id and PROBE_PID to the
// program's process id. The program is ended
// with SIGTERM (SIGKILL if it is still there a second later). Exit status 0, or 1 with a reason.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A rectangle of a window, from its top-left corner.
struct Box {
    int x = 0, y = 0;
    int width = -1;   // -1: to the window's right edge
    int height = 120;
};

// "X,Y,W,H" into a box; false when it is not four whole numbers, W and H above 0.
bool ParseBox(const char* text, Box* box) {
    Box b;
    char end = 0;
    if (std::sscanf(text, "%d,%d,%d,%d%c", &b.x, &b.y, &b.width, &b.height, &end) != 4) return false;
    if (b.x < 0 || b.y < 0 || b.width <= 0 || b.height <= 0) return false;
    *box = b;
    return true;
}

struct Options {
    int settleMs = 300;          // wait after the first frame before the commands
    std::string before;          // run once the frame has settled, not measured
    std::string measure;         // run while the processor time is measured
    pid_t server = 0;            // the X server, whose processor time is measured too
    int timeoutMs = 10000;       // longest wait for the first frame
    Box box;                     // where the text must show
    bool anyClient = false;      // the program's window need not name its process
    std::vector<char*> program;  // what to launch, NULL-terminated
};

bool ParseOptions(int argc, char** argv, Options* options) {
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (name == "--settle") {
            options->settleMs = std::atoi(value);
        } else if (name == "--before") {
            options->before = value;
        } else if (name == "--measure") {
            options->measure = value;
        } else if (name == "--server") {
            options->server = static_cast<pid_t>(std::atoi(value));
        } else if (name == "--timeout") {
            options->timeoutMs = std::atoi(value);
        } else if (name == "--box") {
            if (!ParseBox(value, &options->box)) return false;
        } else if (name == "--any-client") {
            options->anyClient = std::atoi(value) != 0;
        } else {
            return false;
        }
    }
    for (++i; i < argc; ++i) options->program.push_back(argv[i]);
    if (options->program.empty()) return false;
    options->program.push_back(nullptr);
    return true;
}

// Errors come from windows that go away while they are looked at: they are not the probe's.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The process id a top-level window names, or 0.
pid_t WindowPid(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32 && count == 1) {
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) XFree(data);
    return pid;
}

// The largest viewable top-level window of the process, or None.
Window FindWindow(Display* display, pid_t pid, Atom pidAtom, bool anyClient, int* width,
                  int* height) {
    Window root = DefaultRootWindow(display), parent = None, *children = nullptr;
    unsigned int count = 0;
    Window best = None;
    long bestArea = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return None;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
        const pid_t named = WindowPid(display, children[i], pidAtom);
        XClassHint hint{};
        const bool client = anyClient && named == 0 && XGetClassHint(display, children[i], &hint);
        if (hint.res_name != nullptr) XFree(hint.res_name);
        if (hint.res_class != nullptr) XFree(hint.res_class);
        if (named != pid && !client) continue;
        const long area = static_cast<long>(a.width) * a.height;
        if (area > bestArea) {
            best = children[i];
            bestArea = area;
            *width = a.width;
            *height = a.height;
        }
    }
    if (children != nullptr) XFree(children);
    return best;
}

// The least ink of a line of text across the box, and the least lines that prove text.
constexpr long kLineInk = 60;
constexpr int kTextLines = 3;

// Whether the box shows text: at least kTextLines runs of rows with ink, each with kLineInk
// pixels of it or more, apart from each other by rows without. A window that is mapped but not
// yet drawn is one colour; a frame drawn round an empty view leaves the box one colour too. Only
// the part of the window on the screen can be read (a border may push it past the edge).
bool ShowsText(Display* display, Window window, int width, int height, const Box& box) {
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    const int boxRight = box.width < 0 ? width : std::min(width, box.x + box.width);
    const int left = std::max(box.x, x < 0 ? -x : 0), top = std::max(box.y, y < 0 ? -y : 0);
    const int right = std::min(boxRight, DisplayWidth(display, DefaultScreen(display)) - x);
    const int bottom = std::min({height, box.y + box.height,
                                 DisplayHeight(display, DefaultScreen(display)) - y});
    if (right <= left || bottom <= top) return false;
    const int w = right - left, h = bottom - top;
    XImage* image = XGetImage(display, window, left, top, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    std::unordered_map<unsigned long, long> seen;
    for (int row = 0; row < h; row += 2)
        for (int col = 0; col < w; col += 2) ++seen[XGetPixel(image, col, row)];
    unsigned long common = 0;
    long most = -1;
    for (const auto& [pixel, n] : seen) {
        if (n > most) {
            most = n;
            common = pixel;
        }
    }
    int lines = 0;
    long ink = 0;   // of the run of rows with ink that the scan is in
    for (int row = 0; row <= h; ++row) {
        long inRow = 0;
        for (int col = 0; row < h && col < w; ++col) inRow += XGetPixel(image, col, row) != common;
        if (inRow > 0) {
            ink += inRow;
            continue;
        }
        if (ink >= kLineInk) ++lines;
        ink = 0;
    }
    XDestroyImage(image);
    return lines >= kTextLines;
}

// The process and every process below it.
std::vector<pid_t> ProcessTree(pid_t top) {
    std::vector<std::pair<pid_t, pid_t>> parents;  // pid, parent
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
            if (pid <= 0) continue;
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            if (!std::getline(stat, line)) continue;
            const size_t close = line.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream rest(line.substr(close + 2));
            char state = 0;
            pid_t parent = 0;
            rest >> state >> parent;
            parents.push_back({pid, parent});
        }
        closedir(proc);
    }
    std::vector<pid_t> tree{top};
    for (size_t i = 0; i < tree.size(); ++i)
        for (const auto& [pid, parent] : parents)
            if (parent == tree[i]) tree.push_back(pid);
    return tree;
}

// The processor time of a process's threads alive now, in ms, from the scheduler's own count
// in nanoseconds (/proc/PID/task/TID/schedstat, its first field). The user and system times of
// /proc/PID/stat come in 10 ms ticks, too coarse for a key held some seconds; they are the
// fallback where the scheduler's count is missing.
double CpuMs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double ns = 0;
    bool counted = false;
    if (DIR* dir = opendir(tasks.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
            double run = 0;
            if (schedstat >> run) {
                ns += run;
                counted = true;
            }
        }
        closedir(dir);
    }
    if (counted) return ns / 1e6;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    double ticks = 0;
    // Fields after the name: state is 3; utime and stime are 14 and 15.
    for (int n = 3; n <= 15 && rest >> field; ++n)
        if (n >= 14) ticks += std::atof(field.c_str());
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double TreeCpuMs(pid_t top) {
    double total = 0;
    for (pid_t pid : ProcessTree(top)) total += CpuMs(pid);
    return total;
}

// The sum of the peak resident sets of the process and its children, in kB.
long TreePeakKb(pid_t top) {
    long total = 0;
    for (pid_t pid : ProcessTree(top)) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) total += std::atol(line.c_str() + 6);
    }
    return total;
}

void RunCommand(const std::string& command, Window window, pid_t pid) {
    if (command.empty()) return;
    setenv("PROBE_WINDOW", std::to_string(window).c_str(), 1);
    setenv("PROBE_PID", std::to_string(pid).c_str(), 1);
    const int status = std::system(command.c_str());
    if (status != 0) std::fprintf(stderr, "x11_probe: \"%s\" ended with %d\n", command.c_str(), status);
}

void EndProgram(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int Fail(const char* why, pid_t pid) {
    std::fprintf(stderr, "x11_probe: %s\n", why);
    if (pid > 0) EndProgram(pid);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr, "usage: x11_probe [--settle MS] [--before CMD] [--measure CMD] "
                             "[--server PID] [--timeout MS] [--box X,Y,W,H] [--any-client 1] -- "
                             "PROGRAM ARGS...\n");
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return Fail("cannot open the display", 0);
    XSetErrorHandler(IgnoreError);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);

    const Clock::time_point launched = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) return Fail("cannot fork", 0);
    if (pid == 0) {
        execvp(options.program[0], options.program.data());
        std::fprintf(stderr, "x11_probe: cannot run %s\n", options.program[0]);
        _exit(127);
    }

    // No pause between looks: each waits for the server's answer, which is pause enough, and a
    // pause would only add its length to the figure.
    Window window = None;
    int width = 0, height = 0;
    double frameMs = -1;
    long looks = 0;
    while (frameMs < 0) {
        const double waited = std::chrono::duration<double, std::milli>(Clock::now() - launched).count();
        if (waited > options.timeoutMs) return Fail("no window showed text in time", pid);
        if (waitpid(pid, nullptr, WNOHANG) == pid) return Fail("the program ended at start-up", 0);
        ++looks;
        window = FindWindow(display, pid, pidAtom, options.anyClient, &width, &height);
        if (window == None) {
            // Before the window comes there is nothing to read: a short pause spares the
            // processor the program needs to start.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        if (ShowsText(display, window, width, height, options.box)) {
            frameMs = std::chrono::duration<double, std::milli>(Clock::now() - launched).count();
        }
    }
    std::printf("first frame: %.1f ms\n", frameMs);
    std::printf("window: %d x %d\n", width, height);
    std::printf("looks: %ld, one every %.2f ms\n", looks, frameMs / static_cast<double>(looks));
    std::this_thread::sleep_for(std::chrono::milliseconds(options.settleMs));

    RunCommand(options.before, window, pid);
    if (!options.measure.empty()) {
        FindWindow(display, pid, pidAtom, options.anyClient, &width, &height);
        std::printf("window measured: %d x %d\n", width, height);
        const double program = TreeCpuMs(pid);
        const double server = options.server > 0 ? CpuMs(options.server) : 0;
        RunCommand(options.measure, window, pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(options.settleMs));
        std::printf("cpu: %.1f ms program, %.1f ms server\n", TreeCpuMs(pid) - program,
                    options.server > 0 ? CpuMs(options.server) - server : 0.0);
    }
    std::printf("peak memory: %.1f MB\n", static_cast<double>(TreePeakKb(pid)) / 1024.0);
    std::fflush(stdout);
    EndProgram(pid);
    XCloseDisplay(display);
    return 0;
}
