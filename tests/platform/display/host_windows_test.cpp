// The arrangement of host windows both host back ends share, against a host that only notes
// what it is asked to do: which windows are made, shown, hidden, iconified, raised and titled.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/host_windows.h"

namespace {

using namespace pm;

constexpr Hwnd kFrame = 10;
constexpr Hwnd kDialog = 11;
constexpr Hwnd kIcon = 12;
constexpr Hwnd kMenu = 13;

// A host that does at once what it is asked and notes it, one line an action.
class NotingHost final : public HostWindowBackend {
public:
    NotingHost() : HostWindowBackend(640, 480, true) {}

    // Backend and ScreenTarget: nothing of them is used here.
    bool wait_input(uint64_t, InputEvent*) override { return false; }
    uint64_t now_ms() override { return clock; }
    void fill(const Rect&, Rgb) override {}
    void copy(const Surface&, Point, const Rect&) override {}

    using HostWindowBackend::check_minimise_deadlines;
    HostRecord* shown(Hwnd window) { return host_of(window); }

    uint64_t clock = 1000;
    bool iconifies = true;             // the host iconifies what it is asked to
    std::vector<std::string> notes;    // what the host was asked, in order
    std::vector<InputEvent> queued;    // what it queued for the window system

protected:
    void flush() override {
        for (auto& host : hosts_) {
            if (!host->show_pending) continue;
            host->show_pending = false;
            host->mapped = true;
            note("map", *host);
        }
        restack_hosts();
    }
    void queue(const InputEvent& event) override { queued.push_back(event); }
    size_t host_count() const override { return hosts_.size(); }
    HostRecord& host_at(size_t index) override { return *hosts_[index]; }
    HostRecord* host_of(Hwnd window) override { return host_showing(hosts_, window); }
    HostRecord* make_host(const TopWindow& top) override {
        hosts_.push_back(std::make_unique<HostRecord>());
        HostRecord& host = *hosts_.back();
        host.id = next_id_++;
        begin_host_record(host, top, Point{top.rect.left, top.rect.bottom}, top.rect.width(),
                          top.rect.height());
        note("make", host);
        return &host;
    }
    void drop_host(size_t index) override {
        forget_host(*hosts_[index]);
        note("drop", *hosts_[index]);
        hosts_.erase(hosts_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    bool host_iconifies() const override { return iconifies; }
    void host_did_not_iconify() override { iconifies = false; }
    void follow_owner(HostRecord& host, const TopWindow& top) override { host.owner = top.owner; }
    void place_host(HostRecord& host, const Rect& rect) override { host.rect = rect; }
    void act_on_host(HostRecord& host, HostAction action) override {
        static constexpr const char* kNames[] = {"retitle", "raise", "restore", "hide", "iconify"};
        note(kNames[static_cast<int>(action)], host);
        if (action == HostAction::Retitle) notes.back() += " " + host.title;
    }
    void keyboard_may_move() override {}

private:
    void note(const char* what, const HostRecord& host) {
        notes.push_back(std::string(what) + " " + std::to_string(host.window));
    }

    std::vector<std::unique_ptr<HostRecord>> hosts_;
    uint32_t next_id_ = 1;
};

TopWindow top(Hwnd window, HostRole role, bool visible, const char* title = "",
              Hwnd owner = kNoWindow) {
    TopWindow t;
    t.window = window;
    t.owner = owner;
    t.role = role;
    t.rect = Rect::from_size(10, 10, 100, 80);
    t.visible = visible;
    t.title = title;
    return t;
}

bool noted(const NotingHost& host, const std::string& note) {
    for (const std::string& n : host.notes) {
        if (n == note) return true;
    }
    return false;
}

void arrange(NotingHost& host, std::initializer_list<TopWindow> windows) {
    host.arrange_windows(windows.begin(), windows.size());
}

// A visible frame, shown and flushed: where the host windows start from.
void show_frame(NotingHost& host) {
    arrange(host, {top(kFrame, HostRole::Window, true, "Main")});
    host.show_now();
    host.notes.clear();
}

TEST(HostWindows, AWindowIsMadeTitledAndShownAtTheNextFlushAndDroppedWhenItGoes) {
    NotingHost host;
    const TopWindow frame = top(kFrame, HostRole::Window, true, "Main");
    arrange(host, {frame});
    EXPECT_EQ(host.notes, (std::vector<std::string>{"make 10", "retitle 10 Main"}));
    host.show_now();
    EXPECT_TRUE(noted(host, "map 10"));
    host.notes.clear();
    arrange(host, {frame});
    host.show_now();
    EXPECT_TRUE(host.notes.empty()) << "nothing changed, nothing asked";
    arrange(host, {});
    EXPECT_EQ(host.notes, (std::vector<std::string>{"drop 10"}));
    EXPECT_EQ(host.shown(kFrame), nullptr);
}

TEST(HostWindows, AWindowWithoutATitleGoesByItsOwners) {
    NotingHost host;
    show_frame(host);
    arrange(host, {top(kFrame, HostRole::Window, true, "Main"),
                   top(kDialog, HostRole::Dialog, true, "", kFrame)});
    EXPECT_TRUE(noted(host, "retitle 11 Main"));
    ASSERT_NE(host.shown(kDialog), nullptr);
    EXPECT_EQ(host.shown(kDialog)->owner, kFrame);
}

// A minimised frame is no longer visible and has a visible icon.
TEST(HostWindows, AMinimisedFrameIsIconifiedOrItsIconShownWhereTheHostCannot) {
    struct Case {
        const char* name;
        bool iconifies;
        bool icon_made;
        const char* frame_note;
    };
    const Case cases[] = {
        {"a host that iconifies", true, false, "iconify 10"},
        {"a host that does not", false, true, "hide 10"},
    };
    for (const Case& c : cases) {
        NotingHost host;
        host.iconifies = c.iconifies;
        show_frame(host);
        // Listed icon first: the frame is still arranged before it.
        arrange(host, {top(kIcon, HostRole::Icon, true, "", kFrame),
                       top(kFrame, HostRole::Window, false, "Main")});
        EXPECT_TRUE(noted(host, c.frame_note)) << c.name;
        EXPECT_EQ(host.shown(kIcon) != nullptr, c.icon_made) << c.name;
        EXPECT_EQ(host.shown(kFrame)->icon, kIcon) << c.name;
    }
}

TEST(HostWindows, AFrameTheHostDidNotIconifyInTimeGivesWayToItsIcon) {
    NotingHost host;
    show_frame(host);
    const TopWindow minimised[] = {top(kFrame, HostRole::Window, false, "Main"),
                                   top(kIcon, HostRole::Icon, true, "", kFrame)};
    arrange(host, {minimised[0], minimised[1]});
    ASSERT_TRUE(host.shown(kFrame)->minimise_asked);
    host.check_minimise_deadlines(host.clock);
    EXPECT_TRUE(host.iconifies) << "not yet its time";
    host.check_minimise_deadlines(host.clock + 10000);
    EXPECT_FALSE(host.iconifies);
    EXPECT_TRUE(noted(host, "hide 10"));
    ASSERT_EQ(host.queued.size(), 1u);
    EXPECT_EQ(host.queued[0].kind, InputEvent::Kind::Expose);
    EXPECT_EQ(host.queued[0].window, kIcon);
    host.notes.clear();
    arrange(host, {minimised[0], minimised[1]});
    EXPECT_TRUE(noted(host, "make 12")) << "the icon is a host window now";
}

TEST(HostWindows, TheStackingIsRaisedFromTheFirstWindowOutOfPlace) {
    NotingHost host;
    const TopWindow bottom_up[] = {top(kFrame, HostRole::Window, true, "Main"),
                                   top(kDialog, HostRole::Dialog, true, "Find", kFrame),
                                   top(kMenu, HostRole::Popup, true)};
    arrange(host, {bottom_up[0], bottom_up[1], bottom_up[2]});
    host.show_now();
    host.notes.clear();
    arrange(host, {bottom_up[0], bottom_up[2], bottom_up[1]});
    host.show_now();
    EXPECT_EQ(host.notes, (std::vector<std::string>{"raise 13", "raise 11"}));
}

}  // namespace
