// The Open File dialog run in-process: the lists at first opening, moving between drives and
// directories, choosing and opening files, typed names, patterns and directories, the messages,
// the remembered file and the wait pointer of a long list.
#include "document/open_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell.h"
#include "core/document.h"
#include "document/loader.h"
#include "platform/automation/input.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/kernel/kernel.h"
#include "platform/window/window.h"
#include "resources/ids.h"
#include "tests/support/program_fixture.h"

namespace {

// What the dialog shows at one moment.
struct Seen {
    std::string directory;                 // control 103
    std::string entry;                     // control 100
    std::vector<std::string> drives, directories, files;
    // The start value -2 differs from the -1 that a list without a selection gives, so a Seen that
    // no step ever filled cannot pass for one showing three lists with nothing selected.
    int32_t driveSelected = -2, directorySelected = -2, fileSelected = -2;
    int32_t focus = 0;                     // id of the control with the focus
};

// Copies the item texts in list order, which is also the order of the indices that Choose takes,
// and stores the selected index through the second argument, -1 when nothing is selected.
std::vector<std::string> Items(pm::Hwnd list, int32_t* selected) {
    std::vector<std::string> items;
    int32_t count = pm::list_item_count(list);
    for (int32_t i = 0; i < count; ++i) {
        char text[300];
        pm::list_item_text(list, i, text, sizeof text);
        items.push_back(text);
    }
    *selected = pm::list_selection(list);
    return items;
}

// Reads the live controls, so it has to run inside a step while the dialog is up. Once Run has
// returned there is no dialog window left to ask.
Seen Look(pm::Hwnd dialog) {
    Seen seen;
    char text[300];
    pm::query_dialog_item_text(dialog, IDC_OPENCURDIR, text, sizeof text);
    seen.directory = text;
    pm::query_dialog_item_text(dialog, IDC_OPENNAME, text, sizeof text);
    seen.entry = text;
    seen.drives = Items(pm::dialog_item(dialog, IDC_OPENDRIVES), &seen.driveSelected);
    seen.directories = Items(pm::dialog_item(dialog, IDC_OPENDIRS), &seen.directorySelected);
    seen.files = Items(pm::dialog_item(dialog, IDC_OPENFILES), &seen.fileSelected);
    // No window may have the focus at all; 0 then stands for "none" in the focus field.
    pm::Hwnd focus = pm::focus_window();
    seen.focus = focus ? pm::window_id(focus) : 0;
    return seen;
}

using Step = std::function<void(pm::Hwnd dialog)>;

// The script of one dialog run. It lives on the stack of whoever starts the run, and OnIdle
// reaches it through g_driver, so it must outlive the time the idle handler is set.
struct Driver {
    std::deque<Step> steps;
    std::vector<std::string> messages;   // message boxes seen, each closed with Enter
    // The number of idle calls one run may use, those that close message boxes included. After 200
    // calls OnIdle stops feeding input, so a script whose boxes keep coming back cannot go on
    // pressing Enter for ever.
    int guard = 200;
};
// Set only while a run is in progress; OnIdle does nothing when it is null.
Driver* g_driver = nullptr;

// Finds the dialog among the desktop's visible children by its id. Steps get the result as their
// argument, and tests also use kNoWindow as the sign that the dialog has gone.
pm::Hwnd OpenDialogWindow() {
    for (pm::Hwnd w : pm::children_of(pm::kDesktop))
        if (pm::is_visible(w) && pm::window_id(w) == IDD_OPEN) return w;
    return pm::kNoWindow;
}

// A message box up: note its text and close it. Else the next step, on the dialog.
bool OnIdle(void*) {
    // The guard is counted down before anything else is looked at, so each call costs one, whether
    // it closes a box or runs a step.
    if (!g_driver || --g_driver->guard < 0) return false;
    pm::Hwnd box = pm::active_window();
    // A message box is told from the dialog by its text child with id 111. This test comes before
    // the steps, so a step meant for the dialog never runs while a box is active.
    pm::Hwnd text = pm::child_by_id(box, 111);
    if (box != pm::kNoWindow && text != pm::kNoWindow) {
        char buffer[300];
        pm::window_text(text, buffer, sizeof buffer);
        g_driver->messages.push_back(buffer);
        pm::press_key(pm::VK_NEWLINE, '\r');
        return true;
    }
    if (g_driver->steps.empty()) return false;
    // The step is copied and taken off the queue before it is called. If it leads back into
    // OnIdle, for example through a message box it brings up, the front of the queue is already
    // the next step and this one is not run twice.
    Step step = g_driver->steps.front();
    g_driver->steps.pop_front();
    step(OpenDialogWindow());
    return true;
}

// ---- steps ----------------------------------------------------------------------------------

Step LookInto(Seen* seen) {
    // The step keeps only the pointer, so the Seen must live until the run is over. A failed
    // assertion leaves just this step: the rest of the script still runs and the Seen keeps its
    // start values.
    return [seen](pm::Hwnd dialog) {
        ASSERT_NE(dialog, pm::kNoWindow) << "the dialog is up";
        *seen = Look(dialog);
    };
}

// A click on a list item: the list gets the focus and the item is selected.
Step Choose(int32_t list, int32_t index) {
    return [list, index](pm::Hwnd dialog) {
        pm::Hwnd w = pm::dialog_item(dialog, list);
        // The focus has to be on the list before a later PressEnter, because the key press names
        // no control and its effect depends on where the focus is.
        pm::set_focus(w);
        ASSERT_EQ(pm::send(w, pm::ListMsg::SelectItem, index, 1), 1) << "item " << index;
    };
}

// Enter on the list's selected item (after Choose).
Step PressEnter() {
    return [](pm::Hwnd) { pm::press_key(pm::VK_NEWLINE, '\r'); };
}

// Ends the dialog without opening anything. Run gives 1 after this as well as after a file was
// opened, so tests tell the two apart by g_document and g_openDialog, not by the result.
Step Esc() {
    return [](pm::Hwnd) { pm::press_key(pm::VK_ESC, 0x1B); };
}

// Types the text into the entry field (replacing what it held) and presses Open.
Step OpenTyped(std::string text) {
    // The text is captured by value because the step runs long after the caller's argument has
    // gone. Both calls address controls by id, so the step works wherever the focus is.
    return [text](pm::Hwnd dialog) {
        pm::set_dialog_item_text(dialog, IDC_OPENNAME, text.c_str());
        pm::send_dialog_item_message(dialog, pm::kDialogOk, pm::ButtonMsg::Click);
    };
}

// Runs the real dialog inside the started program. The dialog keeps its pattern and list indices
// in the global g_openDialog between openings, so a test may call Run several times to see what is
// remembered, while SetUp and TearDown clear that state to keep tests apart.
class OpenDialogTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // Cleared before the program starts, so the first opening of each test finds no pattern,
        // index or text from an earlier one.
        g_openDialog = OpenDialogState{};
        StartProgram();
    }
    void TearDown() override {
        g_openDialog = OpenDialogState{};
        g_driver = nullptr;
        ProgramTest::TearDown();
    }

    // Runs the dialog over the main window with the steps; returns its result. Every step must
    // have run, and the dialog must have ended, by the time it returns.
    pm::Result Run(std::vector<Step> steps) {
        Driver driver;
        for (Step& s : steps) driver.steps.push_back(s);
        // The driver is in place before the handler is set, and the handler is removed before the
        // pointer is cleared, so OnIdle never sees a driver that has ended.
        g_driver = &driver;
        pm::set_idle_handler(OnIdle, nullptr);
        // Does not return until the dialog has ended; the steps run from OnIdle during this call.
        // The script must therefore finish with something that ends the dialog, either Esc or a
        // successful opening.
        pm::Result result = pm::run_dialog(pm::kDesktop, g_app.mainClient, OPENDLG, IDD_OPEN, nullptr);
        pm::set_idle_handler(nullptr, nullptr);
        g_driver = nullptr;
        EXPECT_TRUE(driver.steps.empty()) << "the dialog ended before every step ran";
        // Replaced and not added to, so after several runs in one test messages_ holds those of
        // the latest run only.
        messages_ = driver.messages;
        return result;
    }

    // The usual tree on drive C: two directories, four files.
    void MakeTree() {
        // The names mix capitals and small letters on purpose, so that the order of the lists
        // shows whether case counts in sorting.
        MakeDirectory("sub");
        MakeDirectory("Alpha");
        WriteFile("b.txt", "bee\n");
        WriteFile("a.txt", "ay\n");
        WriteFile("Zed.doc", "zed\n");
        WriteFile(".hidden", "h\n");
        WriteFile("sub/inner.txt", "inner\n");
        WriteFile("sub/other.c", "int x;\n");
    }

    std::string CurrentDirectory() {
        char dir[300];
        EXPECT_TRUE(pm::query_current_directory(0, dir, sizeof dir));
        // Disks are numbered from 1 for A, so disk 3 gives 3 + 64 = 67, the letter C. The queried
        // directory comes without drive or leading backslash: "sub" becomes C:\sub and the empty
        // text of the root becomes C:\.
        return std::string(1, static_cast<char>(pm::query_current_disk() + 64)) + ":\\" + dir;
    }

    std::vector<std::string> messages_;
};

const std::vector<std::string> kDrives = {"C:", "D:", "E:"};
// At the root, index 0 in the directory list is Alpha and 1 is sub. Inside sub the list holds only
// "..", at index 0.
const std::vector<std::string> kRootDirs = {"Alpha", "sub"};
// Sorted without regard to case: by byte value Zed.doc would stand before a.txt. Tests pass
// positions in this order to Choose, so 1 is a.txt, 2 is b.txt and 3 is Zed.doc; a new file in
// MakeTree shifts them.
const std::vector<std::string> kRootFiles = {".hidden", "a.txt", "b.txt", "Zed.doc"};

// ---- first opening --------------------------------------------------------------------------

TEST_F(OpenDialogTest, FirstOpeningShowsThePatternTheDrivesAndTheCurrentDirectory) {
    MakeTree();
    Seen seen;
    EXPECT_EQ(Run({LookInto(&seen), Esc()}), 1);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(seen.entry, "*.*");
    EXPECT_EQ(seen.focus, IDC_OPENNAME);
    EXPECT_EQ(seen.directory, "C:\\");
    EXPECT_EQ(seen.drives, kDrives);
    EXPECT_EQ(seen.driveSelected, -1);
    EXPECT_EQ(seen.directories, kRootDirs) << "no \".\", and no \"..\" at the root";
    EXPECT_EQ(seen.directorySelected, -1);
    EXPECT_EQ(seen.files, kRootFiles) << "every file, hidden ones too, no directories";
    EXPECT_EQ(seen.fileSelected, -1);
    EXPECT_EQ(pm::query_current_disk(), 3);
}

TEST_F(OpenDialogTest, InASubdirectoryTheParentIsListed) {
    MakeTree();
    // The dialog opens on the current directory, so changing it beforehand is enough to start in
    // sub.
    ASSERT_TRUE(pm::change_directory("sub"));
    Seen seen;
    Run({LookInto(&seen), Esc()});
    EXPECT_EQ(seen.directory, "C:\\sub");
    EXPECT_EQ(seen.directories, std::vector<std::string>{".."});
    EXPECT_EQ(seen.files, (std::vector<std::string>{"inner.txt", "other.c"}));
}

TEST_F(OpenDialogTest, TheOpenCommandRunsTheDialogOverTheMainWindow) {
    Seen seen;
    pm::Hwnd owner = pm::kNoWindow;
    Driver driver;
    // Run is not used here because the program itself has to start the dialog. The owner is read
    // inside the step, since the window no longer exists when the checks below are made.
    driver.steps = {[&](pm::Hwnd dialog) {
                        ASSERT_NE(dialog, pm::kNoWindow);
                        owner = pm::owner_of(dialog);
                        seen = Look(dialog);
                    },
                    Esc()};
    g_driver = &driver;
    pm::set_idle_handler(OnIdle, nullptr);
    // The command is only queued here. RunIdle delivers it, and the whole dialog, steps included,
    // runs inside that call.
    pm::post(g_app.mainClient, pm::Msg::Command, pm::make_param(IDM_OPEN, 0), 0);
    RunIdle();
    pm::set_idle_handler(nullptr, nullptr);
    g_driver = nullptr;
    EXPECT_TRUE(driver.steps.empty());
    EXPECT_EQ(owner, g_app.mainClient);
    EXPECT_EQ(seen.entry, "*.*");
    EXPECT_EQ(OpenDialogWindow(), pm::kNoWindow);
}

// ---- moving between directories and drives --------------------------------------------------

TEST_F(OpenDialogTest, EnterInTheDirectoryListMovesThereAndBack) {
    MakeTree();
    Seen inSub, backAtRoot;
    // Entering a directory refills the lists and puts the focus back in the entry field. The
    // second move therefore needs its own Choose, whose index 0 now means ".." and no longer
    // Alpha.
    Run({Choose(IDC_OPENDIRS, 1), PressEnter(), LookInto(&inSub),   // "sub"
         Choose(IDC_OPENDIRS, 0), PressEnter(), LookInto(&backAtRoot), Esc()});   // ".."
    EXPECT_EQ(inSub.directory, "C:\\sub");
    EXPECT_EQ(inSub.directories, std::vector<std::string>{".."});
    EXPECT_EQ(inSub.files, (std::vector<std::string>{"inner.txt", "other.c"}));
    EXPECT_EQ(inSub.entry, "*.*");
    EXPECT_EQ(inSub.focus, IDC_OPENNAME);
    EXPECT_EQ(inSub.directorySelected, -1) << "the list lost the focus";
    EXPECT_EQ(backAtRoot.directory, "C:\\");
    EXPECT_EQ(backAtRoot.directories, kRootDirs);
    EXPECT_EQ(backAtRoot.files, kRootFiles);
    EXPECT_EQ(CurrentDirectory(), "C:\\") << "the place stays after the dialog";
}

TEST_F(OpenDialogTest, EnterInTheDriveListShowsThatDrivesCurrentDirectory) {
    std::filesystem::create_directories(HostDir('D') + "/data");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the dialog lists it.
    std::ofstream(HostDir('D') + "/data/d1.txt") << "d\n";
    // Each drive has a current directory of its own. D's is set to something other than its root,
    // so that the test can tell whether the dialog asks the drive for it.
    ASSERT_TRUE(pm::change_directory("D:\\data"));
    Seen seen;
    Run({Choose(IDC_OPENDRIVES, 1), PressEnter(), LookInto(&seen), Esc()});
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(seen.directory, "D:\\data") << "the path, not only the drive item's text";
    EXPECT_EQ(seen.directories, std::vector<std::string>{".."});
    EXPECT_EQ(seen.files, std::vector<std::string>{"d1.txt"});
    EXPECT_EQ(seen.drives, kDrives);
    EXPECT_EQ(seen.entry, "*.*");
    EXPECT_EQ(seen.focus, IDC_OPENNAME);
    EXPECT_EQ(pm::query_current_disk(), 4);
}

struct NotReadyCase {
    const char* name;
    int currentDrive;              // at the start; drives A and F are not ready
    int enterDrive;                // index in the drive list to press Enter on; -1 none
    std::vector<std::string> messages;
    const char* directory;         // shown afterwards
    int diskAfter;
};

TEST_F(OpenDialogTest, ANotReadyDriveFallsBackWithoutAMessageUntilTheFallbackFailsToo) {
    // The drive list reads A:, C:, D:, F:, so enterDrive 0 is A and 3 is F. Disk numbers count
    // every letter from A as 1, so 3 is C and 6 is F. Only the last row stays on a drive that
    // cannot be read, with a message and an empty directory text.
    const NotReadyCase cases[] = {
        {"Enter on F from C goes back to C", 3, 3, {}, "C:\\", 3},
        {"opening on A falls back to C", 1, -1, {}, "C:\\", 3},
        {"Enter on A from A falls back to C", 1, 0, {}, "C:\\", 3},
        {"opening on F has no other drive", 6, -1, {"Cannot access drive F"}, "", 6},
    };
    for (const NotReadyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The test never creates none-a and none-f, and a drive whose host directory is missing
        // counts as not ready.
        std::string drives = "A=" + root_ + "/none-a;C=" + HostDir('C') + ";D=" + HostDir('D') +
                           ";F=" + root_ + "/none-f";
        pm::kernel_configure(drives.c_str(), c.currentDrive, "");
        // Each row is a first opening of its own; without this, state kept from the row before
        // would carry over.
        g_openDialog = OpenDialogState{};
        Seen seen;
        std::vector<Step> steps;
        if (c.enterDrive >= 0) {
            steps.push_back(Choose(IDC_OPENDRIVES, c.enterDrive));
            steps.push_back(PressEnter());
        }
        steps.push_back(LookInto(&seen));
        steps.push_back(Esc());
        EXPECT_EQ(Run(steps), 1);
        EXPECT_EQ(messages_, c.messages);
        EXPECT_EQ(seen.directory, c.directory);
        EXPECT_EQ(seen.drives, (std::vector<std::string>{"A:", "C:", "D:", "F:"}));
        EXPECT_EQ(pm::query_current_disk(), c.diskAfter);
    }
}

// ---- choosing and opening files -------------------------------------------------------------

TEST_F(OpenDialogTest, AChosenFileFillsTheEntryFieldAndEnterOpensIt) {
    MakeTree();
    Seen chosen;
    // There is no Esc in this script because Enter on the file ends the dialog. Choosing alone
    // only fills the entry field, as the look between the two steps shows.
    EXPECT_EQ(Run({Choose(IDC_OPENFILES, 2), LookInto(&chosen), PressEnter()}), 1);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(chosen.entry, "b.txt");
    // The entry field shows the name as listed, while the document gets the full path in capitals.
    EXPECT_STREQ(g_document.path, "C:\\B.TXT");
    EXPECT_EQ(g_openDialog.fileIndex, 2);
    EXPECT_EQ(OpenDialogWindow(), pm::kNoWindow);
}

TEST_F(OpenDialogTest, TheOpenedFileIsSelectedAtTheNextOpeningAndCancelForgetsIt) {
    MakeTree();
    ASSERT_EQ(Run({Choose(IDC_OPENFILES, 1), PressEnter()}), 1);   // a.txt
    Seen again, afterCancel;
    // The remembered file is selected again but does not fill the entry field, which shows the
    // pattern. The two choices made before Esc would leave indices 0 and 3 behind; cancelling sets
    // both back to -1.
    Run({LookInto(&again), Choose(IDC_OPENDIRS, 0), Choose(IDC_OPENFILES, 3), Esc()});
    EXPECT_EQ(again.fileSelected, 1);
    EXPECT_EQ(again.entry, "*.*");
    EXPECT_EQ(again.driveSelected, -1);
    EXPECT_EQ(again.directorySelected, -1);
    EXPECT_EQ(g_openDialog.fileIndex, -1);
    EXPECT_EQ(g_openDialog.directoryIndex, -1);
    Run({LookInto(&afterCancel), Esc()});
    EXPECT_EQ(afterCancel.fileSelected, -1);
    EXPECT_EQ(afterCancel.directorySelected, -1);
    EXPECT_EQ(afterCancel.driveSelected, -1);
}

TEST_F(OpenDialogTest, ATypedNameIsOpenedAndItsItemRememberedWhateverItsCase) {
    MakeTree();
    // Nothing was chosen in the list, so index 3 can come only from matching the opened name with
    // the listed ones, with case ignored.
    EXPECT_EQ(Run({OpenTyped("zed.doc")}), 1);
    EXPECT_TRUE(messages_.empty());
    EXPECT_STREQ(g_document.path, "C:\\ZED.DOC");
    EXPECT_EQ(g_openDialog.fileIndex, 3) << "the host keeps Zed.doc, the path says ZED.DOC";
    Seen again;
    Run({LookInto(&again), Esc()});
    EXPECT_EQ(again.fileSelected, 3);
    EXPECT_EQ(g_openDialog.fileIndex, -1) << "Cancel forgot it";
}

TEST_F(OpenDialogTest, AFailedLoadKeepsTheDialogOpenWithItsLists) {
    MakeTree();
    Seen after;
    // After a failed load the typed text stays in the entry field with the focus, ready to be
    // corrected. Esc is needed here because the dialog did not end.
    EXPECT_EQ(Run({OpenTyped("missing.txt"), LookInto(&after), Esc()}), 1);
    EXPECT_EQ(messages_, std::vector<std::string>{"Cannot open C:\\MISSING.TXT"});
    // An empty path is the sign that no document was loaded.
    EXPECT_EQ(g_document.path[0], 0);
    EXPECT_EQ(after.files, kRootFiles);
    EXPECT_EQ(after.entry, "missing.txt");
    EXPECT_EQ(after.focus, IDC_OPENNAME);
}

// Names the code page cannot show, and names differing in case only, each get a name of their
// own in the list; choosing it or typing it opens that file and no other.
TEST_F(OpenDialogTest, EveryListedNameOpensItsOwnFile) {
    WriteFile("LOWER.TXT", "upper");
    WriteFile("lower.txt", "lower");
    WriteFile("\xE4\xB8\xAD\xE6\x96\x87.txt", "zh");
    WriteFile("\xE6\x97\xA5\xE6\x9C\xAC.txt", "ja");
    WriteFile("\xC2\xBF\xC2\xBF.txt", "real");  // a real name equal to the substitute form
    // Names that would look alike are told apart by ~ and a number before the extension. Both
    // names that cannot be shown turn into two A8 bytes; the real name of that form keeps it, and
    // the others become ~1 and ~2. Likewise LOWER.TXT keeps its name and lower.txt is listed as
    // lower~1.txt.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"LOWER.TXT", "upper"},   {"lower~1.txt", "lower"}, {"\xA8\xA8.txt", "real"},
        {"\xA8\xA8~1.txt", "zh"}, {"\xA8\xA8~2.txt", "ja"},
    };
    // Compares what was read and not the name, since only the content proves which of the similar
    // files was opened. The length comes from dataSize, not from a terminating NUL.
    auto loaded = [] {
        return std::string(reinterpret_cast<const char*>(g_document.buffer), g_document.dataSize);
    };
    Seen seen;
    Run({LookInto(&seen), Esc()});
    ASSERT_EQ(seen.files.size(), expected.size());
    for (int32_t i = 0; i < static_cast<int32_t>(seen.files.size()); ++i) {
        std::string content;
        for (const auto& [name, bytes] : expected)
            if (name == seen.files[i]) content = bytes;
        // None of the expected contents is empty, so an empty one means that the list shows a name
        // missing from the table.
        ASSERT_FALSE(content.empty()) << "listed: " << seen.files[i];
        EXPECT_EQ(Run({Choose(IDC_OPENFILES, i), PressEnter()}), 1);
        EXPECT_TRUE(messages_.empty()) << seen.files[i];
        EXPECT_EQ(loaded(), content) << "chosen: " << seen.files[i];
        EXPECT_EQ(Run({OpenTyped(seen.files[i])}), 1);
        EXPECT_TRUE(messages_.empty()) << seen.files[i];
        EXPECT_EQ(loaded(), content) << "typed: " << seen.files[i];
    }
}

// A host name too long for a path is listed by a short name that fits, which opens it chosen
// from the list and typed.
TEST_F(OpenDialogTest, ALongNameIsListedByAShortNameThatOpensIt) {
    const std::vector<std::pair<std::string, std::string>> files = {
        {std::string(146, 'a') + ".txt", "150"},
        {std::string(140, 'b') + ".txt", "144"},
        {std::string(251, 'e') + ".txt", "255"},
    };
    for (const auto& [name, content] : files) WriteFile(name, content);
    const std::vector<std::string> listed = {std::string(134, 'a') + "~1.txt",
                                             std::string(134, 'b') + "~1.txt",
                                             std::string(134, 'e') + "~1.txt"};
    Seen seen;
    Run({LookInto(&seen), Esc()});
    ASSERT_EQ(seen.files, listed);
    for (int32_t i = 0; i < static_cast<int32_t>(listed.size()); ++i) {
        ClearDocument(g_document);
        EXPECT_EQ(Run({Choose(IDC_OPENFILES, i), PressEnter()}), 1);
        EXPECT_TRUE(messages_.empty()) << listed[i] << ": " << messages_[0];
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_document.buffer), g_document.dataSize),
                  files[i].second);
        ClearDocument(g_document);
        EXPECT_EQ(Run({OpenTyped(listed[i])}), 1);
        EXPECT_TRUE(messages_.empty()) << listed[i];
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_document.buffer), g_document.dataSize),
                  files[i].second);
    }
}

// While the dialog is up, a name from its list, chosen or typed, opens the file it stood for
// when the list was shown, though files have come and gone since and would be named otherwise.
TEST_F(OpenDialogTest, ANameFromTheListShownOpensTheFileItStoodFor) {
    WriteFile("A.TXT", "upper");
    WriteFile("a.txt", "lower");
    auto loaded = [] {
        return std::string(reinterpret_cast<const char*>(g_document.buffer), g_document.dataSize);
    };
    auto change = [](std::function<void()> what) { return [what](pm::Hwnd) { what(); }; };
    Seen seen;
    EXPECT_EQ(Run({LookInto(&seen), change([&] { WriteFile("A~1.TXT", "new"); }),
                   OpenTyped("a~1.txt")}),
              1);
    EXPECT_EQ(seen.files, (std::vector<std::string>{"A.TXT", "a~1.txt"}));
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(loaded(), "lower") << "a~1.txt stood for a.txt";

    // Listed anew, the names are those of the files now there.
    Run({LookInto(&seen), OpenTyped("a~1.txt")});
    EXPECT_EQ(seen.files, (std::vector<std::string>{"A.TXT", "A~1.TXT", "a~2.txt"}));
    EXPECT_EQ(loaded(), "new");

    // A file gone renumbers the others, but not the list shown.
    const std::string upper = HostDir('C') + "/A.TXT";
    Run({LookInto(&seen), change([&] { std::remove(upper.c_str()); }),
         Choose(IDC_OPENFILES, 2), PressEnter()});
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(loaded(), "lower") << "a~2.txt stood for a.txt";

    // A listed file that has gone cannot be opened, and says so, though another file now has
    // its name.
    ClearDocument(g_document);
    Run({LookInto(&seen), change([&] {
             std::remove((HostDir('C') + "/a.txt").c_str());
             WriteFile("A.TXT", "again");
         }),
         OpenTyped("a.txt"), Esc()});
    EXPECT_EQ(seen.files, (std::vector<std::string>{"a.txt", "A~1.TXT"}));
    EXPECT_EQ(messages_, std::vector<std::string>{"Cannot open C:\\A.TXT"});
    EXPECT_EQ(g_document.path[0], 0);

    // Once the dialog has gone, names are those of the files there.
    Run({OpenTyped("a.txt")});
    EXPECT_EQ(loaded(), "again");
}

TEST_F(OpenDialogTest, DirectoriesWithCollidingNamesAreEachEntered) {
    WriteFile("\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0/music.txt", "m");
    WriteFile("\xD0\xA8\xD0\xB0\xD0\xB1\xD0\xBB\xD0\xBE\xD0\xBD/pattern.txt", "p");
    // Both directory names come out as six A8 bytes. The second in the list gets ~1 at its very
    // end, as there is no extension to put it before.
    const std::string six(6, '\xA8');
    Seen root, first, second;
    Run({LookInto(&root), Choose(IDC_OPENDIRS, 0), PressEnter(), LookInto(&first), Esc()});
    EXPECT_EQ(root.directories, (std::vector<std::string>{six, six + "~1"}));
    EXPECT_EQ(first.directory, "C:\\" + six);
    EXPECT_EQ(first.files, std::vector<std::string>{"music.txt"});
    // The first run left its directory current even after Esc, so the second has to be brought
    // back to the root before index 1 means the other directory.
    pm::change_directory("C:\\");
    Run({Choose(IDC_OPENDIRS, 1), PressEnter(), LookInto(&second), Esc()});
    EXPECT_EQ(second.directory, "C:\\" + six + "~1");
    EXPECT_EQ(second.files, std::vector<std::string>{"pattern.txt"});
}

// ---- typed names that are not files ---------------------------------------------------------

TEST_F(OpenDialogTest, APatternNarrowsTheListAndStaysThePattern) {
    MakeTree();
    Seen narrowed, next;
    Run({OpenTyped("*.TXT"), LookInto(&narrowed), Esc()});
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(narrowed.files, (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(narrowed.entry, "*.TXT");
    EXPECT_EQ(narrowed.focus, IDC_OPENNAME);
    // Unlike the list indices, the pattern survives Esc, and the next opening both shows it and
    // filters by it.
    EXPECT_STREQ(g_openDialog.pattern, "*.TXT");
    Run({LookInto(&next), Esc()});
    EXPECT_EQ(next.entry, "*.TXT");
    EXPECT_EQ(next.files, (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST_F(OpenDialogTest, APatternCarriesOutAPendingDriveOrDirectoryChoice) {
    MakeTree();
    std::ofstream(HostDir('D') + "/main.c") << "int main;\n";
    std::ofstream(HostDir('D') + "/notes.txt") << "n\n";
    Seen onD, inSub;
    // Choose without Enter only marks drive D. Pressing Open with a pattern then first moves to D
    // and lists its files by the new pattern, which is why main.c is shown and notes.txt is not.
    Run({Choose(IDC_OPENDRIVES, 1), OpenTyped("*.C"), LookInto(&onD), Esc()});
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(onD.directory, "D:\\");
    EXPECT_EQ(onD.files, std::vector<std::string>{"main.c"});
    EXPECT_EQ(onD.driveSelected, -1);
    EXPECT_EQ(onD.entry, "*.C");
    // The choice is used up once carried out, so a later Open does not move to the same item
    // again.
    EXPECT_EQ(g_openDialog.driveIndex, -1);

    // The first run left D as the current disk; disk 3 is C, where MakeTree put sub.
    ASSERT_TRUE(pm::select_disk(3));
    // The pattern is still *.C from the first run, so *.* is typed to have both files of sub
    // listed.
    Run({Choose(IDC_OPENDIRS, 1), OpenTyped("*.*"), LookInto(&inSub), Esc()});
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(inSub.directory, "C:\\sub");
    EXPECT_EQ(inSub.files, (std::vector<std::string>{"inner.txt", "other.c"}));
    EXPECT_EQ(inSub.directorySelected, -1);
    EXPECT_EQ(g_openDialog.directoryIndex, -1);
}

struct TypedCase {
    const char* typed;
    std::vector<std::string> messages;
    const char* directory;      // shown afterwards
};

TEST_F(OpenDialogTest, NamesWithNothingToLoadAreReportedAndTheListsRefreshed) {
    // A text naming only a place still moves there before the failure is reported: "sub" ends in
    // C:\sub and "d:" in D:\. A drive or directory that cannot be reached leaves the place as it
    // was. The messages show the text in capitals.
    const TypedCase cases[] = {
        {"sub", {"Cannot open SUB"}, "C:\\sub"},
        {"q:x.txt", {"Cannot access drive Q"}, "C:\\"},
        {"nosuch\\x.txt", {"Cannot access directory NOSUCH"}, "C:\\"},
        {"d:", {"Cannot open D:"}, "D:\\"},
        {"", {"Cannot open "}, "C:\\"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string drives = "C=" + HostDir('C') + ";D=" + HostDir('D') + ";E=/dev";
        // The rows "sub" and "d:" change the current directory or disk, so the drives are set up
        // afresh for each row with disk 3, C, as the current one.
        pm::kernel_configure(drives.c_str(), 3, "");
        g_openDialog = OpenDialogState{};
        MakeTree();
        Seen after;
        EXPECT_EQ(Run({OpenTyped(c.typed), LookInto(&after), Esc()}), 1);
        EXPECT_EQ(messages_, c.messages);
        EXPECT_EQ(after.directory, c.directory);
        EXPECT_EQ(after.focus, IDC_OPENNAME);
        EXPECT_EQ(g_document.path[0], 0);
    }
}

TEST_F(OpenDialogTest, AResolvedPathLongerThanTheDocumentKeepsIsRefused) {
    // "\" and 141 letters resolve to 144 characters: one more than a document's path holds.
    std::string name(141, 'L');
    WriteFile(name, "long\n");
    Seen after;
    EXPECT_EQ(Run({OpenTyped("\\" + name), LookInto(&after), Esc()}), 1);
    ASSERT_EQ(messages_.size(), 1u);
    // Only the first 12 characters, the fixed words, are compared, so the test does not depend on
    // how much of the long path the message shows.
    EXPECT_EQ(messages_[0].substr(0, 12), "Cannot open ");
    EXPECT_EQ(g_document.path[0], 0);
    EXPECT_EQ(after.entry, "\\" + name) << "the dialog stayed open";

    // One letter fewer fits and opens.
    std::string shorter(140, 'S');
    // "C:\" and 140 letters make 143 characters, the longest path a document holds.
    WriteFile(shorter, "fits\n");
    EXPECT_EQ(Run({OpenTyped("\\" + shorter)}), 1);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(std::string(g_document.path), "C:\\" + shorter);
}

TEST_F(OpenDialogTest, ATypedTextIsTakenUpTo143Characters) {
    Seen seen;
    std::string typed(200, 'x');
    Run({[](pm::Hwnd dialog) {
             ASSERT_EQ(pm::send_dialog_item_message(dialog, IDC_OPENNAME,
                                                    pm::EntryMsg::QueryTextLimit), 144);
         },
         OpenTyped(typed), Esc()});
    // Of the 200 characters 143 arrive, in capitals; the limit of 144 leaves one for the NUL. With
    // "C:\" in front they make 146 characters, too long for a document's path, hence the message
    // below.
    EXPECT_EQ(std::string(g_openDialog.workText), std::string(143, 'X'));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].substr(0, 12), "Cannot open ");
}

TEST_F(OpenDialogTest, TheCurrentDirectoryShownStaysInsideItsBuffer) {
    // "C:\" and 142 characters fill the 146-byte path with its NUL; one more does not fit, and
    // the drive is reported as the one that cannot be shown. A name longer than its directory
    // leaves room for is shown shortened, so the path is made of a name that fills the root's
    // room and a short one below it that has no room left.
    struct Case {
        size_t length;
        std::vector<std::string> messages;
    };
    const Case cases[] = {{142, {}}, {143, {"Cannot access drive C"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string name = std::string(140, 'p') + "\\" + std::string(c.length - 141, 'q');
        MakeDirectory(std::string(140, 'p') + "/" + std::string(c.length - 141, 'q'));
        ASSERT_TRUE(pm::change_directory(("\\" + name).c_str()));
        g_openDialog = OpenDialogState{};
        Seen seen;
        Run({LookInto(&seen), Esc()});
        EXPECT_EQ(messages_, c.messages);
        if (c.messages.empty()) {
            EXPECT_EQ(seen.directory, "C:\\" + name);
        }
        EXPECT_LT(std::strlen(g_openDialog.pathBuffer), sizeof g_openDialog.pathBuffer);
    }
}

// ---- a long file list -----------------------------------------------------------------------

TEST_F(OpenDialogTest, ALongFileListShowsTheWaitPointerAndTakesItAway) {
    struct Case {
        int files;
        pm::Pointer after;    // the pointer was Text before the dialog opened
    };
    // The limit lies between 49 and 50 files. Below it the pointer is left alone and stays Text;
    // from 50 on it ends as Arrow, because taking the wait pointer away sets the arrow and does
    // not bring back the earlier shape.
    const Case cases[] = {{10, pm::Pointer::Text}, {49, pm::Pointer::Text},
                          {50, pm::Pointer::Arrow}, {120, pm::Pointer::Arrow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files);
        // Without this the files of the row before would still be there, and the counts would no
        // longer depend on the current row alone.
        std::filesystem::remove_all(HostDir('C') + "/many");
        for (int i = 0; i < c.files; ++i)
            WriteFile("many/f" + std::to_string(1000 + i) + ".txt", "x");
        ASSERT_TRUE(pm::change_directory("\\many"));
        // Set again for each row, since a row with a long list leaves Arrow behind and would hide
        // whether the next one touched the pointer.
        pm::set_pointer(pm::Pointer::Text);
        Seen seen;
        Run({LookInto(&seen), Esc()});
        EXPECT_EQ(seen.files.size(), static_cast<size_t>(c.files));
        EXPECT_EQ(pm::current_pointer(), c.after);
    }
}

// ---- what the lists hold, whatever the directory read says --------------------------------

// The lists of a table of folders, as they have always been: directories with ".." below the
// root, every file (hidden ones too), links taken as what they lead to, and nothing a dangling
// link, a loop or a FIFO would be; the same where the directory read does not say what each
// entry is and every entry has to be looked at.
TEST_F(OpenDialogTest, TheListsOfATableOfFoldersStayTheSame) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void(const std::string& dir)> make;
        Names directories, files;
    };
    auto link = [](const std::string& to, const std::string& at) {
        ASSERT_EQ(symlink(to.c_str(), at.c_str()), 0) << at;
    };
    const Case cases[] = {
        {"files and directories",
         [this](const std::string& d) {
             for (const char* f : {"b.txt", "A.TXT", "readme", "Zed.doc", "x.tar.gz"})
                 WriteFile(d + "/" + f, "x");
             MakeDirectory(d + "/sub");
             MakeDirectory(d + "/Docs");
         },
         {"..", "Docs", "sub"},
         {"A.TXT", "b.txt", "readme", "x.tar.gz", "Zed.doc"}},
        {"hidden files and directories",
         [this](const std::string& d) {
             WriteFile(d + "/.profile", "x");
             WriteFile(d + "/shown.txt", "x");
             MakeDirectory(d + "/.config");
             MakeDirectory(d + "/visible");
         },
         {"..", ".config", "visible"},
         {".profile", "shown.txt"}},
        {"links, dangling links, a loop and a FIFO",
         [this, link](const std::string& d) {
             std::string host = HostDir('C') + "/" + d;
             WriteFile(d + "/file.txt", "x");
             MakeDirectory(d + "/dir");
             link("dir", host + "/todir");
             link("file.txt", host + "/tofile.txt");
             link("todir", host + "/tolink");
             link("nowhere", host + "/dangling");
             link("loop", host + "/loop");
             ASSERT_EQ(mkfifo((host + "/pipe").c_str(), 0644), 0);
         },
         {"..", "dir", "todir", "tolink"},
         {"file.txt", "tofile.txt"}},
        {"names that look alike",
         [this](const std::string& d) {
             for (const char* f : {"Same.txt", "same.txt", "SAME.TXT"}) WriteFile(d + "/" + f, "x");
             MakeDirectory(d + "/Twin");
             MakeDirectory(d + "/twin");
         },
         {"..", "Twin", "twin~1"},
         {"SAME.TXT", "Same~1.txt", "same~2.txt"}},
        {"only directories",
         [this](const std::string& d) { MakeDirectory(d + "/only"); },
         {"..", "only"},
         {}},
    };
    for (bool hidden : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (hidden ? ", kinds not reported" : ""));
            const std::string dir = std::string("case") + (hidden ? "h" : "r") +
                                    std::to_string(&c - cases);
            MakeDirectory(dir);
            c.make(dir);
            ASSERT_TRUE(pm::change_directory(("\\" + dir).c_str()));
            pm::hide_entry_types(hidden);
            g_openDialog = OpenDialogState{};
            Seen seen;
            Run({LookInto(&seen), Esc()});
            pm::hide_entry_types(false);
            EXPECT_TRUE(messages_.empty());
            EXPECT_EQ(seen.directories, c.directories);
            EXPECT_EQ(seen.files, c.files);
        }
    }
}

// Listing a folder of plain files and directories asks the host nothing about its entries: the
// directory read says what each one is, and the lists need only their names. One read of the
// directory fills both lists.
TEST_F(OpenDialogTest, ListingAsksTheHostNothingAboutPlainEntries) {
    for (int i = 0; i < 200; ++i) WriteFile("plain/f" + std::to_string(i) + ".txt", "x");
    for (int i = 0; i < 10; ++i) MakeDirectory("plain/d" + std::to_string(i));
    ASSERT_TRUE(pm::change_directory("\\plain"));
    uint64_t before = pm::entry_lookups();
    uint64_t reads = pm::directory_reads();
    Seen seen;
    Run({LookInto(&seen), Esc()});
    EXPECT_EQ(seen.files.size(), 200u);
    EXPECT_EQ(seen.directories.size(), 11u);
    EXPECT_EQ(pm::entry_lookups() - before, 0u);
    EXPECT_EQ(pm::directory_reads() - reads, 1u) << "one read for both lists";
    // Each refresh reads the directory once more, and lists what it now holds.
    reads = pm::directory_reads();
    Run({[this](pm::Hwnd) { WriteFile("plain/new.txt", "x"); }, OpenTyped("*.*"),
         LookInto(&seen), Esc()});
    EXPECT_EQ(seen.files.size(), 201u);
    EXPECT_EQ(pm::directory_reads() - reads, 2u);
}

}  // namespace
