/*
 * Gives the platform's tests real directories on the host and maps them to drives. TempDir creates
 * its directory on construction and deletes the tree on destruction; TempDrives owns two of them
 * and passes their paths to the kernel as a drive map. The remaining helpers look at results
 * either through the host or through the platform's own file calls, and can run a check in an
 * unprivileged child.
 */
#include "tests/support/platform/temp_dir.h"

#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/kernel/kernel.h"

namespace pmtest {
namespace {

// Adds read, write and search rights for the owner to a directory, since its entries cannot be
// listed or deleted without them: 0555 becomes 0755.
int make_removable(const char* path, const struct stat* st, int type, struct FTW*) {
    if (type == FTW_D || type == FTW_DNR) chmod(path, (st->st_mode & 07777) | 0700);
    return 0;
}

int remove_entry(const char* path, const struct stat*, int, struct FTW*) {
    remove(path);
    return 0;
}

// Makes each directory above the last component: for "/a/b/c" that is "/a" and "/a/b". Those
// already there make mkdir fail, which is ignored.
void make_parents(const std::string& path) {
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}

}  // namespace

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/pagrel-test-XXXXXX";
    char* made = mkdtemp(templ.data());
    if (!made) std::abort();
    char real[4096];
    path_ = realpath(made, real) ? real : made;
    // Open to everyone, so a part of a test that runs as an ordinary user can reach it.
    chmod(path_.c_str(), 0755);
}

TempDir::~TempDir() {
    nftw(path_.c_str(), make_removable, 16, FTW_PHYS);
    // Depth first, because a directory can be removed only once it is empty. FTW_PHYS keeps both
    // walks from following symbolic links out of the tree.
    nftw(path_.c_str(), remove_entry, 16, FTW_PHYS | FTW_DEPTH);
}

std::string TempDir::at(const std::string& rel) const {
    return path_ + "/" + rel;
}

void TempDir::write(const std::string& rel, const std::string& content, mode_t mode) const {
    std::string path = at(rel);
    make_parents(path);
    // An old file may carry a mode that forbids writing, so it is replaced, not reopened.
    unlink(path.c_str());
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) std::abort();
    if (!content.empty() &&
        ::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()))
        std::abort();
    // Set last: a mode such as 0444 would not hinder the descriptor already open, and unlike the
    // mode given to open, this one is not cut by the umask.
    fchmod(fd, mode);
    close(fd);
}

void TempDir::make_dir(const std::string& rel, mode_t mode) const {
    std::string path = at(rel);
    make_parents(path);
    mkdir(path.c_str(), 0755);
    chmod(path.c_str(), mode);
}

std::string read_host_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool host_file_exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

TempDrives::TempDrives() {
    configure();
}

void TempDrives::configure(const std::string& extra) {
    // Nothing creates "not-there", which is what makes Q a drive that is not ready.
    std::string s = "C=" + c.path() + ";D=" + d.path() + ";Q=" + c.at("not-there");
    if (!extra.empty()) s += ";" + extra;
    drive_map = s;
    pm::kernel_configure(drive_map.c_str(), kC, "");
}

bool running_as_root() {
    return geteuid() == 0;
}

// The result travels as a process exit status, so only its low 8 bits survive, and fn must not
// return 125, which is reserved for a failed change of user.
int run_as_ordinary_user(const std::function<int()>& fn, bool* possible) {
    *possible = true;
    pid_t child = fork();
    if (child < 0) {
        *possible = false;
        return -1;
    }
    if (child == 0) {
        if (geteuid() == 0) {
            const uid_t nobody = 65534;
            // The user id goes last, since giving up root also gives up the right to change the
            // groups.
            if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
                _exit(125);
        }
        // _exit skips destructors and exit handlers, so the child does not delete the parent's
        // temporary directories.
        _exit(fn());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    if (WEXITSTATUS(status) == 125) {
        *possible = false;
        return -1;
    }
    return WEXITSTATUS(status);
}

std::vector<std::string> list_names(const char* pattern, uint8_t mask) {
    std::vector<std::string> names;
    pm::DirEntry e;
    pm::SearchHandle h = pm::find_first(pattern, mask, &e);
    if (h == pm::kNoSearch) return names;
    do {
        names.push_back(e.name);
    } while (pm::find_next(h, &e));
    pm::find_close(h);
    return names;
}

std::string contents_of(const std::string& path) {
    pm::FileHandle f = pm::open_file(path.c_str());
    if (f == pm::kNoFile) return "<cannot open>";
    char buffer[64];
    uint32_t n = pm::read_file(f, buffer, sizeof buffer);
    pm::close_file(f);
    return std::string(buffer, n);
}

}  // namespace pmtest
