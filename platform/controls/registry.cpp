// The control classes and the dialog class, registered when the window system starts.
#include "platform/controls/classes.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/window/internal.h"

namespace pm {

namespace {

struct ControlClass {
    const char* name;
    WindowProc proc;
    DumpHook dump;        // the class's own state in the window-tree dump, or null
};
constexpr ControlClass kControlClasses[] = {
    {kStaticClass, static_proc, nullptr},
    {kButtonClass, button_proc, button_dump},
    {kEntryFieldClass, entry_field_proc, entry_field_dump},
    {kListBoxClass, list_box_proc, list_box_dump},
    {kDialogClass, dialog_window_proc, nullptr},
};

}  // namespace

void register_control_classes() {
    for (const ControlClass& c : kControlClasses) {
        register_class(c.name, c.proc, 0);
        if (c.dump) set_class_dump_hook(c.name, c.dump);
    }
    // A dialog stays with its owner on the host, whether it has one or not (a message box of a
    // program without windows).
    set_class_host_role(kDialogClass, HostRole::Dialog);
}

}  // namespace pm
