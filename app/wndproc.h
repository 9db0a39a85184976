// The main client window: the document view inside the main frame.
#pragma once
#include "core/document.h"
#include "viewer/paint.h"
#include "platform/base/types.h"

// The colours the main view is painted with, read from the system.
extern ViewColours g_viewColours;
// The colours unread.
void ResetViewColours();

pm::Result WNDPROC(pm::Hwnd window, pm::MsgId msg, pm::Param p1, pm::Param p2);
void ExecuteCommand(pm::Hwnd window, uint16_t id);
// The menus, the view and the title as the document now stands: after a load, the file commands
// and the display marks, the view from its top, the file's name; after emptying, none of them.
void ShowDocumentChange(DocumentChange change);
