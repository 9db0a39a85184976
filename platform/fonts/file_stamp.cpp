/*
 * Reduces a path to the result of one stat so that two readings can be compared, and works out the
 * running program's own path and stamp on the first ask, keeping them in the shared font state.
 */
#include "platform/fonts/file_stamp.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/fonts/state.h"

namespace pm {
namespace {

bool same_time(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

Stamp stamp_of(const char* path) {
    Stamp s;
    struct stat st {};
    if (stat(path, &st) != 0) return s;
    s.present = true;
    s.inode = st.st_ino;
    s.size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    s.modified = st.st_mtim;
    s.changed = st.st_ctim;
    return s;
}

bool same_stamp(const Stamp& a, const Stamp& b) {
    return a.present == b.present && a.inode == b.inode && a.size == b.size &&
           same_time(a.modified, b.modified) && same_time(a.changed, b.changed);
}

namespace {

const RunningProgram& running_program() {
    RunningProgram& program = font_state().program;
    if (program.known) return program;
    char buffer[4096];
    // readlink adds no terminator, so the length it returns bounds the copy; on failure path stays
    // empty and the stamp absent.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) program.path.assign(buffer, static_cast<size_t>(n));
    if (!program.path.empty()) program.stamp = stamp_of(program.path.c_str());
    // Set even after a failure, so the link is not read again.
    program.known = true;
    return program;
}

}  // namespace

const std::string& program_path() { return running_program().path; }

const Stamp& program_stamp() { return running_program().stamp; }

}  // namespace pm
