// Temporary directories for the platform's tests, drives made of them, and running a piece of a
// test as an ordinary user.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pmtest {

// A fresh directory that is removed with everything in it (whatever its permissions) at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // The host path of rel inside the directory.
    std::string at(const std::string& rel) const;
    // Creates a file (and the directories above it) holding content.
    void write(const std::string& rel, const std::string& content, mode_t mode = 0644) const;
    void make_dir(const std::string& rel, mode_t mode = 0755) const;

  private:
    std::string path_;
};

std::string read_host_file(const std::string& path);
bool host_file_exists(const std::string& path);

// Drives for the kernel's tests: C and D are temporary directories, Q is configured to a
// directory that does not exist (a drive that is not ready), and every other letter is absent.
// C is current, at its root. The kernel is configured afresh for each one.
class TempDrives {
  public:
    static constexpr int kC = 3, kD = 4, kQ = 17, kR = 18;
    TempDrives();
    // Configures the kernel again with the same drives and extra entries ("E=/dev").
    void configure(const std::string& extra = "");
    TempDir c, d;
    std::string drive_map;  // the drive map used, as PAGREL_DRIVES reads
};

bool running_as_root();
// Runs fn in a child process and returns its exit status (-1 when the child did not end by
// itself). When the tests run as root the child first becomes the user "nobody", so that
// permission checks apply to it; *possible is false when it could not (the result is then -1).
int run_as_ordinary_user(const std::function<int()>& fn, bool* possible);

// The names a directory search finds for pattern and mask, in the order it gives them.
std::vector<std::string> list_names(const char* pattern, uint8_t mask);
// What the file that a platform path opens begins with (up to 64 bytes), or "<cannot open>".
std::string contents_of(const std::string& path);

}  // namespace pmtest
