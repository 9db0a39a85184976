// The application shell's state for the whole run, start-up and the window title.
#pragma once
#include <cstdint>

#include "core/main_window.h"

// Banner choice and file named on the command line.
struct CommandLine {
    bool bannerWanted;            // no option beginning -js among the examined arguments
    const char* file;             // the argument naming the file, or null
};
CommandLine ReadCommandLine(int argc, char** argv);

int InitApplication(bool bannerWanted);
// Turns the argument naming the file, as the host gave it, into the platform's form, resolves
// it and loads the file; the title says what is open afterwards.
void LoadCommandLineFile(const char* hostArgument);

// A file dropped from the host (a UTF-8 host path) opens as if it had been named on the command
// line: the same conversion to the platform's form, the same messages when it fails.
void OpenDroppedFile(const char* hostPath);
void UpdateTitle();
// The strings loaded at start-up empty again.
void ResetAppStrings();
// The exit statuses, in the host's convention: 0 for a run that went as it should.
inline constexpr int kExitNormal = 0;       // the program ran and was closed
inline constexpr int kExitStartFailed = 1;  // a window class or the main window could not be made
inline constexpr int kExitNoDisplay = 2;    // no back end could start, or the display was lost

// The program: start-up, the message loop, shutdown. Returns the exit status.
int RunPagrel(int argc, char** argv);
