/*
 * Carries a file drop from the source window's messages to a Drop event. drop_ holds the state
 * between messages: an enter fills it, a position is answered with whether the drop is welcome,
 * and the drop itself requests the URI list as a selection. The list arrives later in
 * on_selection, which takes the first path, queues the event and tells the source the drop is
 * finished. A leave, a refused drop or that finish resets drop_.
 */
#include "platform/display/x11_drop.h"

#include <cstdlib>
#include <cstring>

#include "platform/display/x11_backend.h"
#include "platform/display/x11_library.h"

namespace pm {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One pass, without rescanning its own output: %2541 becomes %41, not A. A broken escape, such as
// %zz or a final %4, is copied as it stands.
std::string unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const int high = i + 2 < text.size() && text[i] == '%' ? hex_digit(text[i + 1]) : -1;
        const int low = high >= 0 ? hex_digit(text[i + 2]) : -1;
        if (low >= 0) {
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

// The path of one URI: file:///path or file://host/path; empty for other schemes.
std::string file_path(const std::string& uri) {
    constexpr const char* kScheme = "file://";
    if (uri.compare(0, std::strlen(kScheme), kScheme) != 0) {
        // Some file managers give bare paths.
        return !uri.empty() && uri[0] == '/' ? unescaped(uri) : std::string();
    }
    const size_t path = uri.find('/', std::strlen(kScheme));
    return path == std::string::npos ? std::string() : unescaped(uri.substr(path));
}

// Client messages reach the window they are sent to whatever it selects.
constexpr uint32_t kDropEvents = XCB_EVENT_MASK_NO_EVENT;

}  // namespace

std::string x11_first_dropped_path(const std::string& uri_list) {
    size_t start = 0;
    while (start < uri_list.size()) {
        size_t end = uri_list.find('\n', start);
        if (end == std::string::npos) end = uri_list.size();
        std::string line = uri_list.substr(start, end - start);
        // Moved on before the tests below, so that a skipped line is not read again.
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\0')) line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::string path = file_path(line);
        if (!path.empty()) return path;
    }
    return std::string();
}

// Word 0 is read from drop_, so this must run before drop_ is reset. The action goes in word 4 for
// XdndStatus but in word 2 for XdndFinished, hence both parameters.
void X11Backend::send_drop_message(xcb_window_t to, X11Atom type, uint32_t d1, uint32_t d2,
                                   uint32_t d4) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = to;
    message.type = x_.atoms[type];
    message.data.data32[0] = drop_.target;
    message.data.data32[1] = d1;
    message.data.data32[2] = d2;
    message.data.data32[4] = d4;
    xl().xcb_send_event(x_.c, 0, to, kDropEvents, reinterpret_cast<const char*>(&message));
}

// Whether the source offers a list of files: among the three types of its enter message, or
// in its type list when it offers more.
bool X11Backend::drop_offers_files(const xcb_client_message_event_t& e) {
    const xcb_atom_t files = x_.atoms[A_TEXT_URI_LIST];
    for (int i = 2; i < 5; ++i) {
        if (e.data.data32[i] == files) return true;
    }
    // Bit 0 of word 1 says the source has more than three types; without it the round trip is
    // spared.
    if ((e.data.data32[1] & 1) == 0) return false;
    uint32_t types[64];
    const size_t n = x11_get_cardinals(x_, e.data.data32[0], x_.atoms[A_XdndTypeList],
                                       XCB_ATOM_ATOM, types, 64);
    for (size_t i = 0; i < n; ++i) {
        if (types[i] == files) return true;
    }
    return false;
}

// True tells on_client_message that the message is dealt with, even if it was ignored.
bool X11Backend::on_drop_message(const xcb_client_message_event_t& e) {
    const xcb_atom_t type = e.type;
    const xcb_window_t source = e.data.data32[0];
    if (type == x_.atoms[A_XdndEnter]) {
        drop_ = X11Drop{source, e.window, drop_offers_files(e)};
        return true;
    }
    // Messages of a drag not under way are claimed but change nothing. The test for 0 keeps an
    // empty drop_ from matching a message whose source word is 0.
    if (source != drop_.source || drop_.source == 0) {
        return type == x_.atoms[A_XdndPosition] || type == x_.atoms[A_XdndLeave] ||
               type == x_.atoms[A_XdndDrop];
    }
    if (type == x_.atoms[A_XdndPosition]) {
        drop_.target = e.window;
        send_drop_message(source, A_XdndStatus, drop_.takes_files ? 1 : 0, 0,
                          drop_.takes_files ? x_.atoms[A_XdndActionCopy] : 0);
        return true;
    }
    if (type == x_.atoms[A_XdndLeave]) {
        drop_ = X11Drop{};
        return true;
    }
    if (type == x_.atoms[A_XdndDrop]) {
        if (!drop_.takes_files) {
            send_drop_message(source, A_XdndFinished, 0, 0, 0);
            drop_ = X11Drop{};
            return true;
        }
        // The answer comes as a later event, so drop_ is kept for on_selection to match. Word 2 is
        // the time of the drop, which the selection request must carry.
        xl().xcb_convert_selection(x_.c, drop_.target, x_.atoms[A_XdndSelection],
                                   x_.atoms[A_TEXT_URI_LIST], x_.atoms[A_PAGREL_DROP],
                                   e.data.data32[2]);
        return true;
    }
    return false;
}

// The list of files arrived (or did not): the first becomes the drop, and the source is told.
void X11Backend::on_selection(const xcb_selection_notify_event_t& e) {
    if (drop_.source == 0 || e.requestor != drop_.target ||
        e.selection != x_.atoms[A_XdndSelection])
        return;
    std::string list;
    // XCB_NONE means the conversion failed: the list stays empty and the source is told of failure
    // below.
    if (e.property != XCB_NONE) {
        // The 1 deletes the property once it is read to its end; the limit is in 4-byte units, so
        // 1 << 16 is 262144 bytes.
        auto reply = xl().xcb_get_property_reply(
            x_.c,
            xl().xcb_get_property(x_.c, 1, e.requestor, e.property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                  1 << 16),
            nullptr);
        if (reply != nullptr && reply->format == 8) {
            list.assign(static_cast<const char*>(xl().xcb_get_property_value(reply)),
                        static_cast<size_t>(xl().xcb_get_property_value_length(reply)));
        }
        std::free(reply);
    }
    const std::string path = x11_first_dropped_path(list);
    X11Host* host = host_by_id(drop_.target);
    if (!path.empty() && host != nullptr) {
        InputEvent event;
        event.kind = InputEvent::Kind::Drop;
        event.window = host->window;
        event.path = path;
        event.modifiers = modifiers_;
        queue(event);
    }
    send_drop_message(drop_.source, A_XdndFinished, path.empty() ? 0 : 1,
                      path.empty() ? 0 : x_.atoms[A_XdndActionCopy], 0);
    // Reset last, since the message above reads both source and target from it.
    drop_ = X11Drop{};
}

}  // namespace pm
