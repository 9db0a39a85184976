// A private X server for tests that need a real one: Xvfb on a display it chooses itself,
// ready when started.
#pragma once
#include <sys/types.h>

#include <string>

namespace pmtest {

struct PrivateXvfb {
    pid_t pid = -1;         // the server's process; -1 when none runs
    std::string display;    // ":N"
};

// Starts Xvfb with one screen of the given size ("1280x1024x24"); false, with why, when there is
// no Xvfb or it did not start. It keeps its state while clients come and go (-noreset).
bool start_private_xvfb(PrivateXvfb* server, const char* screen, std::string* why);
void stop_private_xvfb(PrivateXvfb* server);

// Starts a program (a window manager) on the display, its output dropped; its process, or -1
// when it could not be started. argv ends with a null.
pid_t start_on_display(const char* const* argv, const std::string& display);
// Ends a process start_on_display started and waits for it; -1 afterwards.
void stop_on_display(pid_t* pid);

}  // namespace pmtest
