// A test dialog with a control of every kind, a dialog procedure that records what it gets, and
// a script of steps that the headless idle handler carries out while a modal dialog runs.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/types.h"
#include "platform/dialog/dialog.h"
#include "tests/platform/controls/controls_fixture.h"

namespace dlgtest {

// Template ids and control ids of the test dialogs.
enum : int32_t {
    kTestDialog = 500,      // every kind of control
    kSmallDialog = 501,     // a text, an icon and a default OK button, like a message box
    kName = 10, kForward = 20, kBackward = 21, kBold = 30, kItalic = 31, kList = 40,
    kText = 111, kIcon = 9, kTitle = 50,
};

struct Seen {
    pm::Hwnd dialog;
    pm::MsgId msg;
    pm::Param p1;
    pm::Param p2;
};

// What the dialog procedure does at InitDialog, and on a command.
struct Behaviour {
    int32_t focus_id = 0;          // InitDialog gives this control the focus (0: none)
    pm::Result init_result = 0;    // and returns this
    int32_t nest_on_command = 0;   // this command opens kSmallDialog owned by the dialog
};

class DialogTest : public ctltest::ControlsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the dialog modally; the steps run one by one whenever the queue is idle. A step gets
    // the innermost running dialog.
    pm::Result Run(int32_t template_id, std::vector<std::function<void(pm::Hwnd)>> steps,
                   pm::Hwnd owner = pm::kNoWindow, void* param = nullptr);
    // The messages the dialog procedure got.
    std::vector<Seen> SeenOf(pm::MsgId msg) const;

    Behaviour behaviour_;
};

// The innermost dialog running.
pm::Hwnd CurrentDialog();
pm::Hwnd Item(pm::Hwnd dialog, int32_t id);

}  // namespace dlgtest
