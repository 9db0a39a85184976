// Loading a file into the document, and emptying it.
#pragma once
#include "platform/base/types.h"

// Reads the first 65,535 bytes of the file at path (a full path) and indexes its lines. Returns
// 1 when loaded (the title is updated), 0 after the failure has been shown over owner.
int LoadDocument(pm::Hwnd owner, const char* path);
void ClearDocument();
