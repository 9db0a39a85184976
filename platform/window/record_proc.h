// The procedure of a window that keeps a state record in its window data: the record is made
// by the create message, no other message reaches the window's handlers without it, and the
// destroy message lets go of what it holds and deletes it.
#pragma once
#include "platform/base/types.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"

namespace pm {

template <typename Record>
struct RecordProc {
    Record* (*record)(Hwnd window);                  // the window's record, null when none
    Result (*create)(Hwnd window, Param create);     // makes the record; nonzero refuses
    void (*release)(Hwnd window, Record* record);    // lets go of what the record holds
    Result (*handle)(Hwnd window, Record* record, MsgId msg, Param p1, Param p2);
};

// A window without its record (not made, or gone) leaves every other message to the default.
template <typename Record>
Result record_window_proc(const RecordProc<Record>& proc, Hwnd window, MsgId msg, Param p1,
                          Param p2) {
    if (msg == Msg::Create) return proc.create(window, p1);
    Record* record = proc.record(window);
    if (record == nullptr) return default_window_proc(window, msg, p1, p2);
    if (msg == Msg::Destroy) {
        proc.release(window, record);
        set_window_data(window, nullptr);
        delete record;
        return 0;
    }
    return proc.handle(window, record, msg, p1, p2);
}

}  // namespace pm
