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

}  // namespace pmtest
