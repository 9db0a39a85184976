/*
 * Works out the process's age by setting its start time in /proc/self/stat against the time since
 * boot, and prints that age on stderr.
 */
#include "platform/display/first_frame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace pm {

bool first_frame_report_asked() {
    const char* asked = std::getenv("PAGREL_REPORT_FIRST_FRAME");
    return asked != nullptr && std::strcmp(asked, "1") == 0;
}

double process_age_ms() {
    FILE* file = std::fopen("/proc/self/stat", "r");
    if (file == nullptr) return -1;
    char line[1024];
    const size_t length = std::fread(line, 1, sizeof line - 1, file);
    std::fclose(file);
    line[length] = 0;
    // The command name may hold spaces and parentheses: fields are counted after the last ')'.
    const char* p = std::strrchr(line, ')');
    if (p == nullptr) return -1;
    ++p;
    // p starts on the space before field 3; each of the 19 rounds moves it one space on, so it
    // ends before field 22, the start time in clock ticks since boot. A line that is cut short
    // gives null.
    for (int field = 3; field < 22 && p != nullptr; ++field) p = std::strchr(p + 1, ' ');
    if (p == nullptr) return -1;
    const unsigned long long start_ticks = std::strtoull(p + 1, nullptr, 10);
    const long ticks_per_second = sysconf(_SC_CLK_TCK);
    timespec now{};
    // The start ticks include time spent suspended, so the clock compared with them has to be
    // CLOCK_BOOTTIME.
    if (ticks_per_second <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const double now_ms =
        static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    return now_ms - static_cast<double>(start_ticks) * 1e3 / static_cast<double>(ticks_per_second);
}

void report_first_frame() {
    std::fprintf(stderr, "pagrel: first frame: %.2f ms\n", process_age_ms());
}

}  // namespace pm
