// Runs the whole program in-process on the headless back end: a fresh platform (test fonts,
// manual clock, drives C and D made of temporary directories, drive Q missing, a temporary
// profile) and fresh program state for each test.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/loader.h"
#include "platform/base/types.h"

// A message box that was up, as the capture saw it before it pressed Enter.
struct ShownMessage {
    std::string text;          // control 111
    int icon = 0;              // 13 error, 14 warning
    pm::Rect rect;             // the box on the screen
    pm::Hwnd owner = 0;
    bool ownerDisabled = false;
};

// A profile that cannot be written, and the reason a failed write of it gives.
struct UnwritableProfile {
    std::string path;
    const char* reason;   // as the message ends: " (not a file)"
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program as the command line would (InitApplication without the banner).
    void StartProgram();
    // Writes a file below drive C's directory (rel uses '/'); returns its platform path.
    std::string WriteFile(const std::string& rel, const std::string& bytes);
    std::string MakeDirectory(const std::string& rel);
    // The host directory of drive C or D.
    std::string HostDir(char drive) const;
    void RunIdle();
    // Sizes the main frame so that its client area is w x h (the view gets its size message).
    void SetClientSize(int32_t w, int32_t h);

    // Message boxes shown while `action` runs; every box is closed with Enter.
    std::vector<ShownMessage> CaptureMessages(const std::function<void()>& action);
    // Makes, below the temporary directory, names that stand for no profile that can be written:
    // a directory, a pipe, a path below a file, a link into a missing directory; and /dev/null.
    std::vector<UnwritableProfile> MakeUnwritableProfiles();

    std::string root_;         // temporary directory holding c/ and d/ and the profile
};

// Loads the file at path into the one document as start-up does, messages over the main frame.
LoadStatus LoadMainFile(const char* path);
// Applies the font to the main view, as the Font dialog's OK does; 1 applied, 0 not.
int ApplyMainFont(uint16_t face, uint16_t size, uint16_t attributes);

// A menu item's attributes through the main frame's menu bar.
bool MenuEnabled(uint16_t id);
bool MenuChecked(uint16_t id);
