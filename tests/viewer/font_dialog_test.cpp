// The Font Options dialog run in-process over the real program with the test font set: what it
// selects when it opens, how the size list follows the face, OK and Cancel.
#include "viewer/font_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell.h"
#include "app/wndproc.h"
#include "core/message_box.h"
#include "core/settings.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"
#include "resources/ids.h"
#include "tests/support/dialog_steps.h"
#include "tests/support/program_fixture.h"
#include "viewer/fonts.h"

namespace {

// What the dialog showed at one moment.
struct FontDialogSeen {
    int32_t face = -2;                 // selected index of the face list
    std::vector<std::string> sizes;    // the size list's items
    std::string size;                  // the selected size item ("" for none)
    bool bold = false;
    bool italic = false;
};

FontDialogSeen Look(pm::Hwnd dialog) {
    FontDialogSeen seen;
    seen.face = pm::list_selection(pm::dialog_item(dialog, IDC_FONTFACES));
    pm::Hwnd sizes = pm::dialog_item(dialog, IDC_FONTSIZES);
    char text[16];
    for (int32_t i = 0; i < pm::list_item_count(sizes); ++i) {
        pm::list_item_text(sizes, i, text, sizeof text);
        seen.sizes.push_back(text);
    }
    int32_t selected = pm::list_selection(sizes);
    if (selected != pm::kListNone) {
        pm::list_item_text(sizes, selected, text, sizeof text);
        seen.size = text;
    }
    seen.bold = pm::dialog_button_checked(dialog, IDC_FONTBOLD);
    seen.italic = pm::dialog_button_checked(dialog, IDC_FONTITALIC);
    return seen;
}

void SelectFace(pm::Hwnd dialog, int32_t face) {
    pm::send_dialog_item_message(dialog, IDC_FONTFACES, pm::ListMsg::SelectItem, face, 1);
}

// Leaves only the given sizes of a face in the catalogue.
void KeepSizes(uint16_t face, std::vector<int> sizes) {
    for (int s = 0; s < kSizeCount; ++s) {
        bool keep = false;
        for (int k : sizes) keep = keep || k == s;
        if (!keep) g_fontCatalog.match[face][s] = 0;
    }
}

class FontDialogTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartProgram();
    }
    // Opens the dialog through its menu command and runs the steps in it.
    void Open(std::vector<DialogStep> steps) {
        StepsRun run = RunDialogSteps([] { ExecuteCommand(g_app.mainClient, IDM_FONT); },
                                      std::move(steps));
        EXPECT_EQ(run.stepsLeft, 0u) << "the dialog closed before every step ran";
        EXPECT_FALSE(run.ranOut) << "the dialog was still open after the last step";
    }
    static DialogStep Press(int32_t id) {
        return [id](pm::Hwnd dialog) { ClickItem(dialog, id); };
    }
};

TEST_F(FontDialogTest, OpeningSelectsTheCurrentFontAndItsAttributes) {
    struct Case {
        uint16_t face, size, attributes;
        std::string label;
    };
    const Case cases[] = {
        {0, 2, 0, "12"},
        {2, 0, kAttrBold | kAttrItalic, " 8"},
        {1, 5, kAttrItalic, "24"},
        {3, 3, kAttrBold, "14"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(ApplyMainFont(c.face, c.size, c.attributes), 1);
        FontDialogSeen seen;
        Open({[&](pm::Hwnd d) { seen = Look(d); }, Press(pm::kDialogCancel)});
        EXPECT_EQ(seen.face, c.face) << c.label;
        EXPECT_EQ(seen.size, c.label);
        EXPECT_EQ(seen.sizes, (std::vector<std::string>{" 8", "10", "12", "14", "18", "24"}));
        EXPECT_EQ(seen.bold, (c.attributes & kAttrBold) != 0) << c.label;
        EXPECT_EQ(seen.italic, (c.attributes & kAttrItalic) != 0) << c.label;
    }
}

TEST_F(FontDialogTest, WhenTheCurrentFaceLacksTheCurrentSizeItsFirstSizeIsSelected) {
    ASSERT_EQ(ApplyMainFont(1, 2, 0), 1);
    KeepSizes(1, {1, 4});
    FontDialogSeen seen;
    Open({[&](pm::Hwnd d) { seen = Look(d); }, Press(pm::kDialogCancel)});
    EXPECT_EQ(seen.face, 1);
    EXPECT_EQ(seen.sizes, (std::vector<std::string>{"10", "18"}));
    EXPECT_EQ(seen.size, "10");
    EXPECT_EQ(g_fontDialog.chosenSize, 1);
}

// From Helv 12: Courier has 12 and keeps it; Tms Rmn lacks it and gets its first size; back on
// Courier, which lacks the 10 that Tms Rmn chose, the first size again.
TEST_F(FontDialogTest, ChoosingAnotherFaceRefillsTheSizesAndKeepsTheSizeWhereItCan) {
    ASSERT_EQ(ApplyMainFont(2, 2, 0), 1);
    KeepSizes(1, {0, 2, 4});
    KeepSizes(3, {1, 3});
    std::vector<FontDialogSeen> seen(3);
    Open({[](pm::Hwnd d) { SelectFace(d, 1); },
          [&](pm::Hwnd d) { seen[0] = Look(d); SelectFace(d, 3); },
          [&](pm::Hwnd d) { seen[1] = Look(d); SelectFace(d, 1); },
          [&](pm::Hwnd d) { seen[2] = Look(d); SelectFace(d, 3); },
          Press(pm::kDialogOk)});
    EXPECT_EQ(seen[0].sizes, (std::vector<std::string>{" 8", "12", "18"}));
    EXPECT_EQ(seen[0].size, "12");
    EXPECT_EQ(seen[1].sizes, (std::vector<std::string>{"10", "14"}));
    EXPECT_EQ(seen[1].size, "10");
    EXPECT_EQ(seen[2].size, " 8");
    // OK applied Tms Rmn with its first size, 10.
    EXPECT_EQ(g_options.fontFace, 3);
    EXPECT_EQ(g_options.fontSize, 1);
    EXPECT_EQ(g_fontMetrics.face, 3);
    EXPECT_EQ(g_fontMetrics.size, 1);
}

TEST_F(FontDialogTest, OkWithBoldAndItalicStoresAttributes0x21) {
    Open({[](pm::Hwnd d) { SelectFace(d, 2); },
          Press(IDC_FONTBOLD), Press(IDC_FONTITALIC), Press(pm::kDialogOk)});
    EXPECT_EQ(g_options.fontAttributes, 0x21);
    EXPECT_EQ(g_options.fontFace, 2);
    EXPECT_EQ(g_options.fontSize, 2);
    EXPECT_EQ(g_fontMetrics.attributes, 0x21);
    EXPECT_EQ(g_fontMetrics.face, 2);
    EXPECT_EQ(g_savedOptions.fontAttributes, 0) << "only Save stores it";
}

TEST_F(FontDialogTest, CancelAfterChangingEverythingChangesNothing) {
    ASSERT_EQ(ApplyMainFont(0, 2, 0), 1);
    DisplayOptions before = g_options;
    FontMetricsCache fontBefore = g_fontMetrics;
    Open({[](pm::Hwnd d) { SelectFace(d, 3); },
          [](pm::Hwnd d) {
              pm::send_dialog_item_message(d, IDC_FONTSIZES, pm::ListMsg::SelectItem, 5, 1);
          },
          Press(IDC_FONTBOLD), Press(pm::kDialogCancel)});
    EXPECT_EQ(g_options.fontFace, before.fontFace);
    EXPECT_EQ(g_options.fontSize, before.fontSize);
    EXPECT_EQ(g_options.fontAttributes, before.fontAttributes);
    EXPECT_EQ(g_fontMetrics.face, fontBefore.face);
    EXPECT_EQ(g_fontMetrics.size, fontBefore.size);
    EXPECT_EQ(g_fontMetrics.attributes, fontBefore.attributes);
    EXPECT_EQ(g_fontMetrics.lineHeight, fontBefore.lineHeight);
}

// A face with no size at all, and a face list that has lost its selection (which must not make
// the dialog look past the catalogue), both leave nothing to apply: OK reports it and the dialog
// stays open with the choices as they were.
TEST_F(FontDialogTest, NothingToApplyBringsTheMessageAndKeepsTheDialogOpen) {
    struct Case {
        const char* name;
        DialogStep choose;
    };
    const Case cases[] = {
        {"face without sizes", [](pm::Hwnd d) { SelectFace(d, 3); }},
        {"no face selected",
         [](pm::Hwnd d) {
             pm::send_dialog_item_message(d, IDC_FONTFACES, pm::ListMsg::SelectItem,
                                          pm::kListNone, 0);
         }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(ApplyMainFont(0, 2, 0), 1);
        KeepSizes(3, {});
        std::string message;
        const pm::Icon* icon = nullptr;
        bool ownerDisabled = false;
        FontDialogSeen afterMessage;
        FontDialogSeen chosen;
        Open({c.choose,
              [&](pm::Hwnd d) { chosen = Look(d); ClickItem(d, pm::kDialogOk); },
              [&](pm::Hwnd box) {
                  ASSERT_TRUE(IsMessageBox(box)) << c.name;
                  message = ItemText(box, IDC_MESSAGETEXT);
                  icon = MessageIcon(box);
                  ownerDisabled = !pm::is_enabled(pm::owner_of(box));
                  ClickItem(box, pm::kDialogOk);
              },
              [&](pm::Hwnd d) {
                  ASSERT_FALSE(IsMessageBox(d)) << c.name;
                  afterMessage = Look(d);
                  ClickItem(d, pm::kDialogCancel);
              }});
        EXPECT_TRUE(chosen.sizes.empty()) << c.name;
        EXPECT_EQ(message, "Cannot access requested font") << c.name;
        EXPECT_EQ(icon, pm::system_icon(pm::kSysIconError)) << c.name;
        EXPECT_TRUE(ownerDisabled) << "the box is modal over the dialog: " << c.name;
        EXPECT_EQ(afterMessage.face, chosen.face) << c.name;
        EXPECT_TRUE(afterMessage.sizes.empty()) << c.name;
        EXPECT_EQ(g_options.fontFace, 0) << c.name;
        EXPECT_EQ(g_fontMetrics.face, 0) << c.name;
    }
}

}  // namespace
