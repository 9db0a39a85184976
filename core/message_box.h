// The message box that reports every failure and notice, and the placement of every dialog of
// the program over the main frame.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/base/types.h"

// What a message is about; chooses the icon of the box.
using MessageKind = uint8_t;
inline constexpr MessageKind MK_ERROR = 1;       // the system's error icon
inline constexpr MessageKind MK_WARNING = 2;     // the system's warning icon
inline constexpr MessageKind MK_NOMEMORY = 3;    // shown with the error icon

// A text of at most this many characters goes into the short box.
inline constexpr size_t kShortMessageMax = 36;
// The message buffer: at most 255 characters and the NUL.
inline constexpr size_t kMessageBufferSize = 256;

// Handed to the box as its creation parameter.
struct MessageRecord {
    uint16_t iconNumber;          // system icon number: 13 error, 14 warning
    char* text;                   // the message buffer
};

// Shows text in the modal message box over owner (which is disabled meanwhile) and returns when
// the user has closed it with OK, Enter or Esc. A text longer than 255 characters is cut.
void ShowMessage(pm::Hwnd owner, const char* text, MessageKind kind);
// The message record and its buffer empty, as at program start.
void ResetMessageBox();
// The message box's dialog procedure.
pm::Result MESSAGEDLG(pm::Hwnd dialog, pm::MsgId msg, pm::Param p1, pm::Param p2);
// The procedure of a dialog that only shows something: init fills it in when it opens (given the
// creation parameter), and OK, Enter or Esc closes it with 1. Every other message gets the
// default dialog behaviour.
using ShowingInit = void (*)(pm::Hwnd dialog, pm::Param createParam);
pm::Result ShowingDialogProc(pm::Hwnd dialog, pm::MsgId msg, pm::Param p1, pm::Param p2,
                             ShowingInit init);
// Puts the dialog's centre on the centre of the main frame window; called by every dialog of the
// program when it is initialised. The size is kept, and nothing keeps it on the screen.
void CentreDialog(pm::Hwnd dialog);
