// Loading files from disk: what is read, the menus, the messages, and files that are not files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>

#include "app/shell.h"
#include "core/document.h"
#include "core/main_window.h"
#include "core/settings.h"
#include "document/loader.h"
#include "platform/kernel/kernel.h"
#include "platform/window/internal.h"
#include "platform/window/window.h"
#include "resources/ids.h"
#include "tests/support/platform/temp_dir.h"
#include "tests/support/program_fixture.h"
#include "viewer/scroll.h"

namespace {

// Runs the loader inside a started program, on real files in the host directory behind drive C,
// and reads the outcome back from the globals g_document, g_mainView and g_app, the menus and the
// captured message boxes. The tests go through Load, except one that hands LoadFile a record and a
// window of its own. Two kinds of failure are told apart: a file that cannot be opened loses its
// path but leaves the earlier data on show, while a failed allocation empties the document.
class LoaderTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartProgram();
    }
    int Load(const std::string& path, std::vector<ShownMessage>* shown = nullptr) {
        // Stays -1 if the captured call never runs, so that neither an expected 1 (loaded) nor an
        // expected 0 (refused) can pass by accident.
        int result = -1;
        auto messages = CaptureMessages(
            [&] { result = LoadMainFile(path.c_str()) == LoadStatus::Loaded; });
        if (shown) *shown = messages;
        return result;
    }
    std::string HostPath(const std::string& rel) { return HostDir('C') + "/" + rel; }
};

struct SizeCase {
    const char* name;
    size_t size;
    // Bytes kept from the file, at most 65,535 however long it is.
    uint32_t dataSize;
    // Offset of the end mark. It stops at 65,534, so a file of 65,535 bytes keeps them all in
    // dataSize while its mark stands at the offset of the last one.
    uint32_t endOffset;
};

TEST_F(LoaderTest, SizesAroundTheBufferLimit) {
    const SizeCase cases[] = {
        {"empty", 0, 0, 0},
        {"65,534 bytes", 65534, 65534, 65534},
        {"65,535 bytes", 65535, 65535, 65534},
        {"100,000 bytes", 100000, 65535, 65534},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes(c.size, 'a');
        // A line feed after every 70 letters keeps the line count low: 65,535 bytes make fewer
        // than a thousand lines, so the size limit is met well before the limit of 16,384 lines.
        for (size_t i = 70; i < bytes.size(); i += 71) bytes[i] = '\n';
        ASSERT_EQ(Load(WriteFile("sized.txt", bytes)), 1);
        EXPECT_EQ(g_document.dataSize, c.dataSize);
        EXPECT_EQ(PositionOffset(g_document, g_document.endPosition), c.endOffset);
        EXPECT_EQ(*g_document.endPosition, kEndMark);
    }
}

TEST_F(LoaderTest, EmptyFileEnablesTheFileCommands) {
    ASSERT_EQ(Load(WriteFile("empty.txt", "")), 1);
    EXPECT_EQ(g_document.lineCount, 0);
    // With no lines to measure, the width still comes out as 40, not 0.
    EXPECT_EQ(g_document.widestLine, 40);
    EXPECT_TRUE(MenuEnabled(IDM_CLEAR));
    EXPECT_TRUE(MenuEnabled(IDM_FILEINFO));
    EXPECT_TRUE(MenuEnabled(IDM_FIND));
    EXPECT_FALSE(MenuEnabled(IDM_NEXT));
    EXPECT_FALSE(MenuEnabled(IDM_REVERSE));
}

TEST_F(LoaderTest, SixteenThousandThreeHundredEightyFiveLineFeeds) {
    ASSERT_EQ(Load(WriteFile("lf.txt", std::string(16385, '\n'))), 1);
    // The line limit ends this load, not the buffer: 16,385 bytes would fit easily, but the text
    // stops after 16,384 lines of one byte each, which puts the end at offset 16384.
    EXPECT_EQ(g_document.lineCount, 16384);
    EXPECT_EQ(PositionOffset(g_document, g_document.endPosition), 16384);
}

TEST_F(LoaderTest, OneLongLineAndRandomBytes) {
    ASSERT_EQ(Load(WriteFile("long.txt", std::string(65536, 'q'))), 1);
    EXPECT_EQ(g_document.widestLine, 255);
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(70000, 0);
    for (char& c : noise) c = static_cast<char>(random());
    ASSERT_EQ(Load(WriteFile("noise.bin", noise)), 1);
    EXPECT_LE(g_document.lineCount, 16384);
    EXPECT_LE(g_document.widestLine, 255);
}

TEST_F(LoaderTest, TheTitleNamesTheFileAndTheViewStartsAtTheTop) {
    std::string path = WriteFile("notes.txt", "one\ntwo\n");
    // Scrolled away first, so that the 0 expected below must come from the load.
    g_mainView.vPos = 3;
    ASSERT_EQ(Load(path), 1);
    EXPECT_EQ(g_mainView.vPos, 0);
    char title[80];
    pm::window_text(g_app.titleBar, title, sizeof title);
    EXPECT_EQ(std::string(title), "Pagrel - " + path);
}

TEST_F(LoaderTest, LoadingInHexDisplay) {
    g_options.displayMode = DM_HEX;
    ASSERT_EQ(Load(WriteFile("hundred.bin", std::string(100, 'z'))), 1);
    // Seven rows fit sixteen bytes to a row: six full rows take 96 of the 100 bytes and the
    // seventh holds the last 4.
    EXPECT_EQ(g_mainView.rowCount, 7);
    EXPECT_TRUE(MenuChecked(IDM_HEX));
    EXPECT_FALSE(MenuEnabled(IDM_7BIT));
    EXPECT_FALSE(MenuChecked(IDM_7BIT));
    EXPECT_FALSE(MenuChecked(IDM_ASCII));
}

// The changes a window was told of with UM_DOCUMENTCHANGED, in order.
std::vector<uint16_t> g_toldChanges;

// Notes only the low word of p1, which carries the kind of change, and passes every message on,
// the noted one included, so the window otherwise behaves as a default one.
pm::Result ListeningProc(pm::Hwnd window, pm::MsgId msg, pm::Param p1, pm::Param p2) {
    if (msg == UM_DOCUMENTCHANGED) g_toldChanges.push_back(pm::param_low(p1));
    return pm::default_window_proc(window, msg, p1, p2);
}

// The load fills the record it is given and tells the window it is given; the main window and
// the one document hear nothing of it.
TEST_F(LoaderTest, LoadFileTellsTheWindowItIsGiven) {
    ASSERT_TRUE(pm::register_class("LoaderListener", ListeningProc));
    pm::Hwnd listener = pm::create_window(pm::kDesktop, "LoaderListener", "", 0, 0, 0, 10, 10,
                                          pm::kNoWindow, 0);
    ASSERT_NE(listener, pm::kNoWindow);
    // The list is global and outlives a test, so it is emptied before the load whose messages are
    // counted.
    g_toldChanges.clear();
    Document other{};
    std::string path = WriteFile("other.txt", "one\ntwo\n");
    EXPECT_EQ(LoadFile(g_app.mainFrame, listener, other, g_options, path.c_str()),
              LoadStatus::Loaded);
    EXPECT_EQ(other.lineCount, 2);
    EXPECT_EQ(g_toldChanges, std::vector<uint16_t>{static_cast<uint16_t>(DocumentChange::Loaded)});
    EXPECT_EQ(g_document.buffer, nullptr);
    EXPECT_FALSE(MenuEnabled(IDM_CLEAR)) << "the main window was not told";
    // The failing load puts up a message box, so it runs under CaptureMessages.
    CaptureMessages([&] { LoadFile(g_app.mainFrame, listener, other, g_options, "C:\\NOPE.TXT"); });
    EXPECT_EQ(g_toldChanges.size(), 1u) << "a file that does not open changes no data";
    ClearDocument(other);
    pm::destroy_window(listener);
}

TEST_F(LoaderTest, AMissingFileKeepsThePreviousOneOnShow) {
    ASSERT_EQ(Load(WriteFile("first.txt", "first\n")), 1);
    std::vector<ShownMessage> shown;
    std::string missing = "C:\\NOPE.TXT";
    EXPECT_EQ(Load(missing, &shown), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Cannot open " + missing);
    EXPECT_EQ(shown[0].icon, 13);
    // Only the path is dropped; the buffer and its one line must survive, because the window goes
    // on drawing from them.
    EXPECT_EQ(g_document.path[0], 0);
    EXPECT_NE(g_document.buffer, nullptr);
    EXPECT_EQ(g_document.lineCount, 1);
    // A repaint under and after the box still shows the previous file.
    pm::invalidate(g_app.mainClient, nullptr, false);
    // The invalidated window is painted only when messages are handled, so this must come before
    // the drawn text is read.
    RunIdle();
    const auto& runs = pm::drawn_runs(g_app.mainClient);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs[0].text, "first");
}

TEST_F(LoaderTest, ThingsThatAreNotRegularFilesFailLikeMissingOnes) {
    // A plain blocking open of a FIFO for reading waits for a writer, and none comes here, so a
    // loader that did so would hang instead of failing.
    ASSERT_EQ(::mkfifo(HostPath("fifo").c_str(), 0644), 0);
    MakeDirectory("adir");
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string sockPath = HostPath("sock");
    // sun_path is a short fixed array and strcpy checks no length, so a long temporary directory
    // must stop the test here.
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, sockPath.c_str());
    // Binding is what creates the socket's entry in the directory.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    for (const char* name : {"C:\\FIFO", "C:\\ADIR", "C:\\SOCK", "E:\\NULL"}) {
        std::vector<ShownMessage> shown;
        EXPECT_EQ(Load(name, &shown), 0) << name;
        ASSERT_EQ(shown.size(), 1u) << name;
        EXPECT_EQ(shown[0].text, std::string("Cannot open ") + name);
    }
    ::close(sock);
}

TEST_F(LoaderTest, NoMemoryEmptiesTheDocumentBeforeTheMessage) {
    ASSERT_EQ(Load(WriteFile("first.txt", "first\n")), 1);
    std::string path = WriteFile("second.txt", "second\n");
    for (int skip : {0, 1}) {   // the buffer, then the line table
        SCOPED_TRACE(skip);
        // Lets skip allocations through and then fails one. With 1 the buffer has already been
        // obtained when the line table fails, and the document must still end with neither.
        pm::fail_allocations(skip, 1);
        std::vector<ShownMessage> shown;
        EXPECT_EQ(Load(path, &shown), 0);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "Cannot allocate memory for " + path);
        EXPECT_EQ(g_document.path[0], 0);
        EXPECT_EQ(g_document.buffer, nullptr);
        EXPECT_EQ(g_document.lineTable, nullptr);
        EXPECT_EQ(g_document.lineCount, 0);
        EXPECT_FALSE(MenuEnabled(IDM_CLEAR));
    }
}

TEST_F(LoaderTest, AnUnreadableFileIsReported) {
    std::string path = WriteFile("secret.txt", "x");
    // Mode 0 does not stop root from reading, which is why the load below runs as an ordinary
    // user.
    ASSERT_EQ(::chmod(HostPath("secret.txt").c_str(), 0), 0);
    // The way down to the file stays open to everyone; only the file itself refuses.
    ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(HostDir('C').c_str(), 0755), 0);
    bool possible = true;
    // The checks inside are folded into one status, 0 when the load was refused with the right
    // message, and that is asserted out here.
    int status = pmtest::run_as_ordinary_user(
        [&] {
            std::vector<ShownMessage> shown;
            int result = Load(path, &shown);
            bool reported = shown.size() == 1 && shown[0].text == "Cannot open " + path;
            return result == 0 && reported ? 0 : 1;
        },
        &possible);
    // Comes before the status check, as the status says nothing about permissions if the switch of
    // user was not possible.
    if (!possible) GTEST_SKIP() << "could not run as an ordinary user, so permissions cannot refuse";
    EXPECT_EQ(status, 0);
}

TEST_F(LoaderTest, ALongPathKeepsItsFileNameInTheMessage) {
    // The path has 112 characters (3 + 100 + 9), so with "Cannot open " before it the text would
    // reach 124. It must be cut to 79 or fewer without losing the name at its end.
    std::string path = "C:\\" + std::string(100, 'D') + "\\LAST.TXT";
    std::vector<ShownMessage> shown;
    EXPECT_EQ(Load(path, &shown), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_LE(shown[0].text.size(), 79u);
    EXPECT_EQ(shown[0].text.substr(shown[0].text.size() - 8), "LAST.TXT");
}

}  // namespace
