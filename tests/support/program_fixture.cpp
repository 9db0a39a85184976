/*
 * Brings the platform and the program up for one test and takes them down again, with helpers that
 * act on the same globals. Drives, profile and program state are set before the window system
 * starts, and resources are registered before StartProgram initialises the application. Helpers
 * that use the windows or menu in g_app need StartProgram to have run. Message boxes are captured
 * from the idle handler, which runs while the tested action is still waiting inside the box.
 */
#include "tests/support/program_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/program_state.h"
#include "app/shell.h"
#include "platform/automation/input.h"
#include "platform/controls/controls.h"
#include "platform/frame/frame.h"
#include "platform/kernel/kernel.h"
#include "platform/profile/profile.h"
#include "platform/session/session.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"
#include "resources/resources.h"
#include "viewer/fonts.h"

void ProgramTest::SetUp() {
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/pagrel-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    ASSERT_EQ(::mkdir((root_ + "/c").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((root_ + "/d").c_str(), 0755), 0);
    std::string drives = "C=" + root_ + "/c;D=" + root_ + "/d;E=/dev";
    pm::kernel_configure(drives.c_str(), 3, "");
    pm::profile_use_file((root_ + "/OS2.INI").c_str());
    ResetProgramState();
    ASSERT_TRUE(pm::window_system_start_for_tests());
    RegisterResources();
}

void ProgramTest::TearDown() {
    // If an action throws, CaptureMessages does not reach its own reset, and the handler would
    // keep a pointer to a context that is gone.
    pm::set_idle_handler(nullptr, nullptr);
    // The frame has to go while the window system still runs, and before the reset of the program
    // state that holds its handle.
    if (g_app.mainFrame) pm::destroy_window(g_app.mainFrame);
    pm::window_system_end();
    ResetProgramState();
    pm::fail_allocations(0, 0);
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing out of the
    // teardown.
    std::filesystem::remove_all(root_, ec);
}

void ProgramTest::StartProgram() {
    ASSERT_EQ(InitApplication(false), 1);
    UpdateTitle();
    RunIdle();
}

std::string ProgramTest::HostDir(char drive) const {
    // Any letter other than a capital D gives drive C's directory.
    return root_ + (drive == 'D' ? "/d" : "/c");
}

std::string ProgramTest::WriteFile(const std::string& rel, const std::string& bytes) {
    std::string host = HostDir('C') + "/" + rel;
    std::filesystem::create_directories(std::filesystem::path(host).parent_path());
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // For rel "sub/a.txt" the bytes go to root_/c/sub/a.txt and the result is C:\sub\a.txt. The
    // stream closes on return, so the caller finds the file complete.
    std::string path = "C:\\" + rel;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string ProgramTest::MakeDirectory(const std::string& rel) {
    std::filesystem::create_directories(HostDir('C') + "/" + rel);
    std::string path = "C:\\" + rel;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

void ProgramTest::RunIdle() { pm::run_until_idle(); }

void ProgramTest::SetClientSize(int32_t w, int32_t h) {
    pm::Rect frame = pm::window_rect(g_app.mainFrame);
    pm::Rect client = pm::client_rect(g_app.mainClient);
    // Frame minus client is the space taken by borders, title and menu. A 640 x 480 frame with a
    // 620 x 430 client needs 320 x 250 for a 300 x 200 client.
    int32_t fw = frame.width() - client.width() + w;
    int32_t fh = frame.height() - client.height() + h;
    pm::set_window_pos(g_app.mainFrame, pm::kNoWindow, frame.left, frame.bottom, fw, fh, pm::kPosSize);
    RunIdle();
}

namespace {

// The system icon a message box shows: 13 or 14, 0 for any other picture.
int MessageBoxIcon(pm::Hwnd box) {
    auto* shown = pm::param_ptr<const pm::Icon>(pm::send(pm::child_by_id(box, 9), pm::StaticMsg::QueryIcon));
    // The null test comes first so that a box without a picture cannot match a system icon that is
    // itself null.
    if (shown && shown == pm::system_icon(pm::kSysIconError)) return pm::kSysIconError;
    if (shown && shown == pm::system_icon(pm::kSysIconWarning)) return pm::kSysIconWarning;
    return 0;
}

struct CaptureContext {
    std::vector<ShownMessage>* shown;
    int guard;   // idle calls left before the capture gives up (a box that never closes)
};

// While a message box is up: note it, then press Enter on it.
bool OnIdleInMessageBox(void* context) {
    auto* capture = static_cast<CaptureContext*>(context);
    // The first 50 calls pass, with or without a box up; from the 51st on no key is pressed.
    if (--capture->guard < 0) return false;
    pm::Hwnd box = pm::active_window();
    pm::Hwnd text = pm::child_by_id(box, 111);
    // Control 111 is what marks the active window as a message box; other windows get no Enter.
    if (box == pm::kNoWindow || text == pm::kNoWindow) return false;
    ShownMessage m;
    char buffer[300];
    pm::window_text(text, buffer, sizeof buffer);
    m.text = buffer;
    m.icon = MessageBoxIcon(box);
    m.rect = pm::screen_rect(box);
    m.owner = pm::owner_of(box);
    m.ownerDisabled = m.owner != pm::kNoWindow && !pm::is_enabled(m.owner);
    capture->shown->push_back(m);
    // Comes last because Enter closes the box, after which its text, icon and owner could no
    // longer be read.
    pm::press_key(pm::VK_ENTER, '\r', 0);
    return true;
}

}  // namespace

std::vector<ShownMessage> ProgramTest::CaptureMessages(const std::function<void()>& action) {
    std::vector<ShownMessage> shown;
    CaptureContext context{&shown, 50};
    // The context is a local of this function, so the handler must be removed before returning.
    pm::set_idle_handler(OnIdleInMessageBox, &context);
    action();
    pm::set_idle_handler(nullptr, nullptr);
    return shown;
}

std::vector<UnwritableProfile> ProgramTest::MakeUnwritableProfiles() {
    std::string directory = root_ + "/a-directory";
    std::string fifo = root_ + "/a-fifo";
    std::string link = root_ + "/a-link";
    std::string file = root_ + "/a-file";
    EXPECT_EQ(::mkdir(directory.c_str(), 0755), 0);
    // Opening a pipe for writing blocks while it has no reader, so a write attempt that simply
    // opened this one would hang.
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The link itself exists but its target's directory does not, so creating the file through it
    // fails.
    EXPECT_EQ(::symlink((root_ + "/nowhere/OS2.INI").c_str(), link.c_str()), 0);
    // The temporary stream closes at the end of this statement, leaving a regular file where the
    // path below it needs a directory.
    std::ofstream(file) << "x";
    return {
        {directory, " (not a file)"},
        {fifo, " (not a file)"},
        {"/dev/null", " (not a file)"},
        {file + "/OS2.INI", " (no such directory)"},
        {link, " (no such directory)"},
    };
}

LoadStatus LoadMainFile(const char* path) {
    return LoadFile(g_app.mainFrame, g_app.mainClient, g_document, g_options, path);
}

int ApplyMainFont(uint16_t face, uint16_t size, uint16_t attributes) {
    return ApplyFont(g_app.mainClient, face, size, attributes, g_fontCatalog, g_fontMetrics,
                     g_mainView, g_document, g_options);
}

bool MenuEnabled(uint16_t id) {
    // The attribute records disabling, so a clear bit means the item is enabled.
    return (pm::query_menu_item_attr(g_app.menu, id, true, pm::kMenuDisabled) & pm::kMenuDisabled) == 0;
}

bool MenuChecked(uint16_t id) {
    return (pm::query_menu_item_attr(g_app.menu, id, true, pm::kMenuChecked) & pm::kMenuChecked) != 0;
}
