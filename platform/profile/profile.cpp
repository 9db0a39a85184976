// The profile file: where it lives, reading it, and changing it without ever losing a key.
//
// A change reads the file, changes the one key and writes the whole text to a temporary file in
// the same directory, which is flushed to disk and renamed over the profile, all under an
// exclusive lock on a lock file beside it (OS2.INI.lock). Two programs that write at once so
// wait for each other and each sees the other's keys; a reader sees the old file or the new one,
// never a part. When anything fails the profile stays as it was.
#include "platform/profile/profile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/text.h"
#include "platform/profile/format.h"

namespace pm {
namespace {

// A profile larger than this is not a profile: it is read as empty and never rewritten.
constexpr size_t kMaxProfileBytes = 16u << 20;

constexpr char kSeed[] =
    "; The system profile. Values are text, or \"hex:\" and two hex digits per byte.\n"
    "[PM_ControlPanel]\n"
    "LogoDisplayTime=2000\n";

// The profile's state, one instance.
struct ProfileState {
    std::string path;  // the profile file; empty when there is none to use
};

ProfileState& profile_state() {
    static ProfileState state;
    return state;
}

// The result of reading the file.
enum class ReadResult { kRead, kMissing, kFailed };

ReadResult read_whole_file(const std::string& path, std::string* text) {
    text->clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? ReadResult::kMissing : ReadResult::kFailed;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<uint64_t>(st.st_size) > kMaxProfileBytes) {
        close(fd);
        return ReadResult::kFailed;
    }
    char buf[8192];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || text->size() > kMaxProfileBytes) {
            close(fd);
            return ReadResult::kFailed;
        }
        if (n == 0) break;
        text->append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return ReadResult::kRead;
}

bool write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string directory_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates the missing directories above the profile, readable by the user alone.
void make_directories(const std::string& dir) {
    for (size_t i = 1; i <= dir.size(); ++i) {
        if (i < dir.size() && dir[i] != '/') continue;
        std::string part = dir.substr(0, i);
        mkdir(part.c_str(), 0700);  // one that exists already fails harmlessly
    }
}

// A profile that is a link is changed where the link points, so the link stays.
std::string real_target(const std::string& path) {
    char real[PATH_MAX];
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && realpath(path.c_str(), real))
        return real;
    return path;
}

// Holds the exclusive lock on the profile's lock file while it exists.
class ProfileLock {
  public:
    explicit ProfileLock(const std::string& target) {
        std::string lock_path = target + ".lock";
        fd_ = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) fd_ = open(lock_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) return;
        // A holder that never lets go (a stuck process, a hung network home) must not stop the
        // program: after about two seconds the write gives up, which it may do silently.
        int r = -1;
        for (int attempt = 0; attempt < 200; ++attempt) {
            r = flock(fd_, LOCK_EX | LOCK_NB);
            if (r == 0 || (errno != EWOULDBLOCK && errno != EINTR)) break;
            usleep(10000);
        }
        if (r != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~ProfileLock() {
        if (fd_ >= 0) close(fd_);
    }
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// Writes text to a temporary file beside target, flushes it and renames it into place.
bool replace_file(const std::string& target, const std::string& text, mode_t mode) {
    std::string dir = directory_of(target);
    std::string temp = target + ".tmp.XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = fchmod(fd, mode) == 0 && write_all(fd, text) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        fsync(dir_fd);  // the rename itself reaches the disk
        close(dir_fd);
    }
    return true;
}

// Sets app/key to value (or, with app null, only makes sure that the file exists). A missing
// file begins as the system's own settings.
bool update_profile(const char* app, const char* key, const std::string& value) {
    const std::string& path = profile_state().path;
    if (path.empty()) return false;
    make_directories(directory_of(path));
    std::string target = real_target(path);
    // A write that cannot succeed leaves not even a lock file behind.
    if (access(directory_of(target).c_str(), W_OK) != 0) return false;
    if (access(target.c_str(), F_OK) == 0 && access(target.c_str(), W_OK) != 0) return false;
    ProfileLock lock(target);
    if (!lock.held()) return false;
    std::string text;
    ReadResult read = read_whole_file(target, &text);
    if (read == ReadResult::kFailed) return false;
    mode_t mode = 0600;
    if (read == ReadResult::kRead) {
        // A profile the user may not write stays as it is, though its directory would allow
        // replacing it.
        if (access(target.c_str(), W_OK) != 0) return false;
        struct stat st;
        if (stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
        if (!app) return true;
    } else {
        text = kSeed;
    }
    if (app) text = profile::set_value(text, app, key, value);
    return replace_file(target, text, mode);
}

bool read_value(const char* app, const char* key, std::string* value) {
    if (!app || !key || !profile::valid_name(app) || !profile::valid_name(key)) return false;
    if (profile_state().path.empty()) return false;
    std::string text;
    if (read_whole_file(profile_state().path, &text) != ReadResult::kRead) return false;
    return profile::find_value(text, app, key, value);
}

std::string default_profile_path() {
    const char* explicit_path = std::getenv("PAGREL_PROFILE");
    if (explicit_path && *explicit_path) return explicit_path;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/pagrel/OS2.INI";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (home && *home) return std::string(home) + "/.config/pagrel/OS2.INI";
    return {};
}

}  // namespace

void profile_init() {
    profile_state().path = default_profile_path();
    update_profile(nullptr, nullptr, {});
}

void profile_use_file(const char* path) {
    profile_state().path = path ? path : "";
    update_profile(nullptr, nullptr, {});
}

const char* profile_path() {
    return profile_state().path.c_str();
}

bool profile_read(const char* app, const char* key, void* buffer, uint32_t* size) {
    if (!size) return false;
    uint32_t room = *size;
    *size = 0;
    std::string value;
    if (!read_value(app, key, &value)) return false;
    *size = static_cast<uint32_t>(value.size());
    if (value.size() > room || (room > 0 && !buffer)) return false;
    if (!value.empty()) std::memcpy(buffer, value.data(), value.size());
    return true;
}

bool profile_write(const char* app, const char* key, const void* data, uint32_t size) {
    if (!app || !key || !profile::valid_name(app) || !profile::valid_name(key)) return false;
    if (size > 0 && !data) return false;
    std::string value(static_cast<const char*>(data), size);
    return update_profile(app, key, value);
}

int32_t profile_read_int(const char* app, const char* key, int32_t def) {
    std::string value;
    if (!read_value(app, key, &value)) return def;
    // Decimal text, blanks around it allowed; a NUL behind it is what an old string value kept.
    size_t end = value.find('\0');
    if (end != std::string::npos) value.resize(end);
    size_t i = value.find_first_not_of(" \t");
    if (i == std::string::npos) return def;
    bool negative = value[i] == '-';
    if (value[i] == '-' || value[i] == '+') ++i;
    int64_t n = 0;
    size_t digits = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i, ++digits) {
        n = n * 10 + (value[i] - '0');
        if (n > static_cast<int64_t>(INT32_MAX) + 1) return def;
    }
    if (digits == 0 || value.find_first_not_of(" \t", i) != std::string::npos) return def;
    if (negative) n = -n;
    if (n < INT32_MIN || n > INT32_MAX) return def;
    return static_cast<int32_t>(n);
}

bool profile_write_int(const char* app, const char* key, int32_t value) {
    char text[16] = "";
    append_number(text, sizeof text, value);
    return profile_write(app, key, text, static_cast<uint32_t>(std::strlen(text)));
}

}  // namespace pm
