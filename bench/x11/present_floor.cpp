// The least that showing a page of text costs on an X display: a bare window that does nothing on
// a key press but write some rows of pixels into shared memory and show each row with
// XShmPutImage, then wait for the server. Timed from outside like the programs it is the floor
// for (bench/frame_latency.py), it tells how much of a PgDn is the X server's.
//
//   present_floor ROWS WIDTH HEIGHT PITCH WRITE
//
// Rows of WIDTH x HEIGHT pixels, PITCH apart from the top left; WRITE 1 writes every pixel of
// them before showing them (in another colour each press), 0 shows them as they are. The window
// is as large as the screen and named "present floor". It runs until it is killed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Page {
    int rows = 0, width = 0, height = 0, pitch = 0;
    bool write = false;
};

bool ParsePage(int argc, char** argv, Page* page) {
    if (argc != 6) return false;
    page->rows = std::atoi(argv[1]);
    page->width = std::atoi(argv[2]);
    page->height = std::atoi(argv[3]);
    page->pitch = std::atoi(argv[4]);
    page->write = std::atoi(argv[5]) != 0;
    return page->rows > 0 && page->width > 0 && page->height > 0 && page->pitch >= page->height;
}

// Writes the rows that fit the image in one colour.
void WriteRows(XImage* image, const Page& page, uint32_t colour) {
    for (int r = 0; r < page.rows; ++r) {
        for (int y = r * page.pitch; y < r * page.pitch + page.height && y < image->height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image->data + y * image->bytes_per_line);
            for (int x = 0; x < page.width && x < image->width; ++x) row[x] = colour;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    Page page;
    if (!ParsePage(argc, argv, &page)) {
        std::fprintf(stderr, "usage: present_floor ROWS WIDTH HEIGHT PITCH WRITE\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "present_floor: no display with shared memory images\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                        static_cast<unsigned>(width),
                                        static_cast<unsigned>(height), 0, 0, 0xFFFFFF);
    XStoreName(display, window, "present floor");
    XSelectInput(display, window, KeyPressMask);
    XMapWindow(display, window);
    XShmSegmentInfo segment{};
    XImage* image = XShmCreateImage(display, DefaultVisual(display, screen),
                                    static_cast<unsigned>(DefaultDepth(display, screen)),
                                    ZPixmap, nullptr, &segment, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height));
    if (image == nullptr || image->bits_per_pixel != 32) {
        std::fprintf(stderr, "present_floor: the screen is not 32 bits a pixel\n");
        return 1;
    }
    segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height,
                           IPC_CREAT | 0600);
    if (segment.shmid < 0) return 1;
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    XShmAttach(display, &segment);
    XSync(display, False);
    shmctl(segment.shmid, IPC_RMID, nullptr);   // goes when both sides have let go
    GC gc = XCreateGC(display, window, 0, nullptr);
    uint32_t colour = 0x000000;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != KeyPress) continue;
        colour ^= 0x00FF00FF;
        if (page.write) WriteRows(image, page, colour);
        for (int r = 0; r < page.rows; ++r) {
            XShmPutImage(display, window, gc, image, 0, r * page.pitch, 0, r * page.pitch,
                         static_cast<unsigned>(page.width), static_cast<unsigned>(page.height),
                         False);
        }
        XSync(display, False);
    }
}
