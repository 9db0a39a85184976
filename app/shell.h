// The application shell's state for the whole run, start-up and the window title.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "platform/switchlist/switchlist.h"

// Held from start-up to shutdown.
struct AppState {
    pm::Hwnd mainFrame;           // the top-level window; owner of the command-line load's messages
    pm::Hwnd mainClient;          // the document view inside the frame (WNDPROC)
    pm::Hwnd menu;                // the frame's menu bar: every item attribute goes through it
    pm::Hwnd titleBar;            // the frame's title bar, found by the client's create handler
    pm::SwitchEntry switchEntry;  // the window-list entry: main frame, no icon, visible, jumpable
    pm::SwitchHandle switchHandle;   // what the system returned for the entry
};
extern AppState g_app;

// Banner choice and file named on the command line.
struct CommandLine {
    bool bannerWanted;            // no option beginning -js among the examined arguments
    const char* file;             // the argument naming the file, or null
};
CommandLine ReadCommandLine(int argc, char** argv);

int InitApplication(bool bannerWanted);
// Resolves and loads the file named on the command line; the title says what is open afterwards.
void LoadCommandLineFile(const char* file);

// A file dropped from the host (a UTF-8 host path) opens as if it had been named on the command
// line: the same conversion to the platform's form, the same messages when it fails.
void OpenDroppedFile(const char* hostPath);
void UpdateTitle();
// The program: start-up, the message loop, shutdown. Returns the exit status.
int RunPagrel(int argc, char** argv);

// Sets a menu item's attributes through the main frame's menu bar, searching the submenus.
void EnableMenuItem(uint16_t id, bool enabled);
void CheckMenuItem(uint16_t id, bool checked);
