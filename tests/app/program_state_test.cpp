// The table of resets: whatever a test left in the program's state records, the next one starts
// with every record as at program start.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/shell.h"
#include "core/document.h"
#include "core/settings.h"
#include "document/loader.h"
#include "document/open_dialog.h"
#include "helptext/help_window.h"
#include "platform/base/text.h"
#include "search/find_dialog.h"
#include "search/search.h"
#include "tests/support/program_fixture.h"
#include "viewer/font_dialog.h"
#include "viewer/fonts.h"
#include "viewer/scroll.h"

namespace {

// Checks that the fixture's TearDown and SetUp bring the program's global records back to their
// starting values. UseEveryFeature first dirties them through a load, a search, direct writes and
// the help window; the test then calls TearDown and SetUp itself, standing in for the change from
// one test to the next. The framework still runs its own TearDown at the end, so the pair must
// work twice within one test.
class ProgramStateTest : public ProgramTest {
protected:
    // Leaves something in every record a run of the program fills.
    void UseEveryFeature() {
        StartProgram();
        std::string path = WriteFile("a.txt", "alpha\nbeta\n");
        ASSERT_EQ(LoadMainFile(path.c_str()), LoadStatus::Loaded);
        ASSERT_EQ(FindInMainView("beta", 1, 1), 1);
        // The dialog records are written directly, with no dialog run. Each value differs from the
        // starting one checked later, such as fileIndex 2 against -1, so a missed reset shows.
        pm::copy_text(g_findChoices.text, "beta");
        g_findChoices.direction = 0;
        g_findChoices.caseChoice = 0;
        pm::copy_text(g_openDialog.pattern, "*.TXT");
        g_openDialog.fileIndex = 2;
        g_fontDialog.chosenFace = 3;
        g_fontDialog.chosenSize = 4;
        ASSERT_EQ(OpenHelpWindow(), 1);
        RunIdle();
    }
};

TEST_F(ProgramStateTest, TheNextTestFindsEveryRecordAsAtProgramStart) {
    UseEveryFeature();
    TearDown();
    SetUp();
    EXPECT_EQ(g_document.buffer, nullptr);
    EXPECT_EQ(g_document.lineTable, nullptr);
    EXPECT_EQ(g_document.matchPosition, nullptr);
    EXPECT_EQ(g_document.path[0], 0);
    EXPECT_EQ(g_options.tabInterval, 0);
    // SetUp alone doesn't start the program, so no window may exist yet.
    EXPECT_EQ(g_app.mainFrame, pm::kNoWindow);
    EXPECT_EQ(g_mainView.window, pm::kNoWindow);
    EXPECT_EQ(g_mainView.rowCount, 0);
    EXPECT_EQ(g_helpView.window, pm::kNoWindow);
    EXPECT_EQ(g_help.frame, pm::kNoWindow);
    EXPECT_EQ(g_fontMetrics.fontId, 0);
    EXPECT_EQ(g_search.patternLength, 0);
    EXPECT_EQ(g_search.pattern[0], 0);
    EXPECT_STREQ(g_findChoices.text, "");
    EXPECT_EQ(g_findChoices.direction, 1) << "Forward";
    EXPECT_EQ(g_findChoices.caseChoice, 1) << "Match";
    EXPECT_STREQ(g_openDialog.pattern, "*.*");
    EXPECT_EQ(g_openDialog.fileIndex, -1);
    EXPECT_EQ(g_fontDialog.chosenFace, 0);
    EXPECT_EQ(g_fontDialog.chosenSize, 0);
}

}  // namespace
