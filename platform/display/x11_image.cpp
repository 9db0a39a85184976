/*
 * Keeps a host window's pixels in client memory and sends rectangles of them to the X server.
 * x11_image_make chooses the memory, and the drawing functions write through image.pixels
 * whichever it is; sending and freeing go by image.segment. Copying and filling return the
 * rectangle they wrote, cut to the image, as x11_image_put needs it, since that does no cutting
 * itself. x.shm belongs to the connection, so one refused attach sends later images straight to
 * own memory.
 */
#include "platform/display/x11_image.h"

#include <xcb/shm.h>

#include <algorithm>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/display/x11_library.h"

namespace pm {
namespace {

// Shared memory the server has attached; removed at once, so that it goes when both let go of
// it, however the program ends.
bool make_shared(X11Connection& x, X11Image& image, size_t bytes) {
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* memory = shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    const uint32_t segment = xl().xcb_generate_id(x.c);
    const bool attached =
        x11_check(x, xl().xcb_shm_attach_checked(x.c, segment, static_cast<uint32_t>(id), 0));
    // Comes after the server's answer, since the server attaches by id and some systems refuse an
    // id already removed. Removal only marks the segment: it lasts while either side has it
    // mapped.
    shmctl(id, IPC_RMID, nullptr);
    if (!attached) {
        // A server on another machine cannot see this memory: plain requests from now on.
        shmdt(memory);
        x.shm = false;
        return false;
    }
    image.segment = segment;
    image.shared = memory;
    image.pixels = static_cast<uint32_t*>(memory);
    return true;
}

}  // namespace

bool x11_image_make(X11Connection& x, X11Image& image, int width, int height) {
    // The old image goes first, so a size of zero or less leaves an empty image with null pixels,
    // not the former one.
    x11_image_free(x, image);
    if (width <= 0 || height <= 0) return false;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    image.width = width;
    image.height = height;
    if (x.shm && make_shared(x, image, bytes)) return true;
    image.own.assign(bytes / 4, 0);
    image.pixels = image.own.data();
    return true;
}

void x11_image_free(X11Connection& x, X11Image& image) {
    // Has to run while the memory is still there and pixels still points to it, as the pictures
    // living here take their pixels out of it.
    if (image.pixels != nullptr) reclaim_surfaces(image.pixels);
    if (image.segment != 0 && x.c != nullptr) xl().xcb_shm_detach(x.c, image.segment);
    if (image.shared != nullptr) shmdt(image.shared);
    image.segment = 0;
    image.shared = nullptr;
    image.own.clear();
    image.own.shrink_to_fit();
    image.pixels = nullptr;
    image.width = image.height = 0;
}

void x11_image_put(X11Connection& x, const X11Image& image, xcb_window_t window,
                   xcb_gcontext_t gc, const HostRect& r) {
    if (image.pixels == nullptr || r.empty()) return;
    const uint8_t depth = x.screen->root_depth;
    if (image.segment != 0) {
        // The server needs the size of the whole image to find the rectangle's rows in the
        // segment.
        xl().xcb_shm_put_image(x.c, window, gc, static_cast<uint16_t>(image.width),
                               static_cast<uint16_t>(image.height), static_cast<uint16_t>(r.x),
                               static_cast<uint16_t>(r.y), static_cast<uint16_t>(r.w),
                               static_cast<uint16_t>(r.h), static_cast<int16_t>(r.x),
                               static_cast<int16_t>(r.y), depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                               image.segment, 0);
        return;
    }
    // Bands of whole rows, each as large as one request may be.
    const size_t row_bytes = static_cast<size_t>(r.w) * 4;
    // 64 bytes are kept back for the rest of the request. With largest_request 262144 and r.w
    // 1000, room is 262080, a row 4000 bytes and a band 65 rows; a row larger than room still goes
    // as a band of one.
    const size_t room = x.largest_request > 64 ? x.largest_request - 64 : row_bytes;
    const int rows_per_band = static_cast<int>(std::max<size_t>(room / row_bytes, 1));
    std::vector<uint32_t> band;
    for (int y = r.y; y < r.y + r.h; y += rows_per_band) {
        const int rows = std::min(rows_per_band, r.y + r.h - y);
        // The request's rows follow each other without a gap, while the image's lie image.width
        // apart, so each band is packed first.
        band.resize(static_cast<size_t>(rows) * r.w);
        for (int i = 0; i < rows; ++i) {
            std::memcpy(band.data() + static_cast<size_t>(i) * r.w,
                        image.pixels + static_cast<size_t>(y + i) * image.width + r.x, row_bytes);
        }
        xl().xcb_put_image(x.c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, static_cast<uint16_t>(r.w),
                           static_cast<uint16_t>(rows), static_cast<int16_t>(r.x),
                           static_cast<int16_t>(y), 0, depth,
                           static_cast<uint32_t>(band.size() * 4),
                           reinterpret_cast<const uint8_t*>(band.data()));
    }
}

HostRect x11_host_area(const X11Image& image, const Surface& picture, const Rect& area,
                       int scale, int left, int top) {
    const Rect r = intersect(area, picture.bounds());
    if (image.pixels == nullptr || r.empty() || scale < 1) return HostRect{};
    const int64_t hx = left + static_cast<int64_t>(r.left) * scale;
    // The picture's rows count from the bottom, so the area's top edge gives the first host row.
    // With picture height 10, area bottom 2 and top 5, scale 2 and corner 0, hy is 10 and the area
    // covers host rows 10 to 15.
    const int64_t hy = top + static_cast<int64_t>(picture.height - r.top) * scale;
    const int64_t x0 = std::max<int64_t>(hx, 0), y0 = std::max<int64_t>(hy, 0);
    const int64_t x1 = std::min<int64_t>(hx + static_cast<int64_t>(r.width()) * scale, image.width);
    const int64_t y1 = std::min<int64_t>(hy + static_cast<int64_t>(r.height()) * scale, image.height);
    if (x1 <= x0 || y1 <= y0) return HostRect{};
    return HostRect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                    static_cast<int>(y1 - y0)};
}

HostRect x11_copy_picture(X11Image& image, const Surface& picture, const Rect& area, int scale,
                          int left, int top) {
    const HostRect host = x11_host_area(image, picture, area, scale, left, top);
    if (host.empty() || !picture.has_pixels()) return HostRect{};
    // Each host pixel takes the picture's pixel it lies in: a row of the picture is read once a
    // host row, whatever the scale.
    for (int y = host.y; y < host.y + host.h; ++y) {
        // Undoes the flip of x11_host_area: in its example host row 10 reads picture row 10 - 1 -
        // 5 = 4, and host row 15 reads row 2. y is not below top here, so the division rounds
        // down.
        const int picture_row = picture.height - 1 - (y - top) / scale;
        const Rgb* from = picture.row(picture_row);
        uint32_t* to = image.pixels + static_cast<size_t>(y) * image.width;
        if (scale == 1) {
            std::memcpy(to + host.x, from + (host.x - left), static_cast<size_t>(host.w) * 4);
            continue;
        }
        for (int x = host.x; x < host.x + host.w; ++x) to[x] = from[(x - left) / scale];
    }
    return host;
}

HostRect x11_fill(X11Image& image, const HostRect& r, Rgb colour) {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    // Added in 64 bits, so that a rectangle reaching past the int range is cut to the image and
    // does not wrap.
    const int x1 = static_cast<int>(std::min<int64_t>(int64_t{r.x} + r.w, image.width));
    const int y1 = static_cast<int>(std::min<int64_t>(int64_t{r.y} + r.h, image.height));
    if (image.pixels == nullptr || x1 <= x0 || y1 <= y0) return HostRect{};
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = image.pixels + static_cast<size_t>(y) * image.width;
        std::fill(row + x0, row + x1, colour);
    }
    return HostRect{x0, y0, x1 - x0, y1 - y0};
}

bool x11_picture_fits(const X11Image& image, const Surface& picture, int scale) {
    return image.pixels != nullptr && scale == 1 && image.width == picture.width &&
           image.height == picture.height && picture.has_pixels();
}

}  // namespace pm
