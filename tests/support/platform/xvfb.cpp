/*
 * Runs an X server and its clients as child processes of the test. Starting the server forks,
 * executes Xvfb and reads the display number from a pipe; the resulting string is what a client
 * receives in DISPLAY. Stopping sends SIGTERM, reaps the child and sets the pid to -1, so a
 * repeated stop returns at once.
 */
#include "tests/support/platform/xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace pmtest {

bool start_private_xvfb(PrivateXvfb* server, const char* screen, std::string* why) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
        *why = "Xvfb is not installed (Debian package xvfb)";
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        *why = "no pipe for Xvfb";
        return false;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // Xvfb writes the display's number to fd 3 once it takes clients.
        if (fds[1] != 3) {
            // Skipped when the write end is already 3, because the close would then shut the
            // descriptor Xvfb reports on.
            dup2(fds[1], 3);
            close(fds[1]);
        }
        // If the read end was 3, dup2 has already replaced it with the write end, which must stay
        // open.
        if (fds[0] != 3) close(fds[0]);
        // The server must hold none of the test's own pipes open (a death test's among them).
        close_range(4, ~0u, 0);
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Without the parent's copy of the write end, a child that dies gives end of file, and the
    // loop below stops early.
    close(fds[1]);
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c;
    // Reads up to the newline, waiting at most 10 seconds for each byte; "99\n" becomes display
    // ":99".
    while (number.find('\n') == std::string::npos && poll(&ready, 1, 10000) == 1 &&
           read(fds[0], &c, 1) == 1) {
        number += c;
    }
    close(fds[0]);
    // Stored before the check so that the failure path can end and reap the child. After a failed
    // fork it is -1 and the stop does nothing.
    server->pid = pid;
    if (number.empty() || number.back() != '\n') {
        *why = "Xvfb did not start";
        stop_private_xvfb(server);
        return false;
    }
    number.pop_back();
    server->display = ":" + number;
    return true;
}

void stop_private_xvfb(PrivateXvfb* server) {
    if (server->pid <= 0) return;
    kill(server->pid, SIGTERM);
    waitpid(server->pid, nullptr, 0);
    server->pid = -1;
}

pid_t start_on_display(const char* const* argv, const std::string& display) {
    const pid_t pid = fork();
    if (pid == 0) {
        close_range(3, ~0u, 0);
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        setenv("DISPLAY", display.c_str(), 1);
        execvp(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    // A failed exec is not seen here: the child ends with status 127 while the caller holds its
    // pid.
    return pid;
}

void stop_on_display(pid_t* pid) {
    if (*pid <= 0) return;
    kill(*pid, SIGTERM);
    waitpid(*pid, nullptr, 0);
    *pid = -1;
}

}  // namespace pmtest
