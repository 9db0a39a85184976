// Loading a file into a document, and emptying it. The engine only changes the record and says
// what happened; LoadFile also tells the main window, whose menus, title and view follow, and
// shows what failed.
#pragma once
#include <cstdint>

#include "core/document.h"
#include "core/settings.h"
#include "platform/base/types.h"

// What a load did to the document.
enum class LoadStatus : uint8_t {
    Loaded,       // the file's data is read and its lines indexed; the path names it
    CannotOpen,   // the file did not open: the data on show stays, but the path is empty
    NoMemory,     // a block could not be had: the document is empty
};

// Reads the first 65,535 bytes of the file at path (a full path) into document and indexes its
// lines at the options' tab interval. Shows nothing.
LoadStatus LoadDocument(Document& document, const DisplayOptions& options, const char* path);
// Frees the data and the line table; no path, no match, no lines. Returns what the main window
// is to show: an empty document.
DocumentChange ClearDocument(Document& document);

// Loads path into document and sends mainWindow UM_DOCUMENTCHANGED when its data changed; a
// failure is shown over owner ("Cannot open ", "Cannot allocate memory for ").
LoadStatus LoadFile(pm::Hwnd owner, pm::Hwnd mainWindow, Document& document,
                    const DisplayOptions& options, const char* path);
