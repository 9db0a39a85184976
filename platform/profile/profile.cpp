// The profile file: where it lives, reading it, and changing it without ever losing a key.
//
// A change takes the writers' lock, an flock on the profile's directory (so no lock file is left
// beside the profile, where a listing would show it), reads the file, changes the one key and
// writes the whole text to one temporary file beside it (".OS2.INI.tmp", hidden), which is
// flushed to disk and renamed over the profile. A writer killed half-way leaves that temporary
// file; the next writer removes it under the lock, and so does the next start while no writer
// holds the lock. Reading takes no lock: the rename makes every
// read see the old file or the new one, never a part, so only a write can ever wait. When
// anything fails the profile stays as it was.
#include "platform/profile/profile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/base/text.h"
#include "platform/profile/format.h"
#include "platform/profile/state.h"

namespace pm {
namespace {

// No real profile comes near this: a larger file is read as empty and never rewritten.
constexpr size_t kMaxProfileBytes = 1u << 20;
// Links followed from the profile's name to the file, as the host allows.
constexpr int kMaxLinks = 40;

constexpr char kSeed[] =
    "; The system profile. Values are text, or \"hex:\" and two hex digits per byte.\n"
    "[PM_ControlPanel]\n"
    "LogoDisplayTime=2000\n";

// A fresh profile: no file chosen, nothing read, nothing told.
void reset_profile_state() { profile_state() = ProfileState{}; }

void tell_too_large(const std::string& path) {
    if (profile_state().told_too_large) return;
    profile_state().told_too_large = true;
    std::fprintf(stderr,
                 "pagrel: the profile %s is larger than 1 MB; its settings are not used and it "
                 "is left as it is\n",
                 path.c_str());
}

// What a host call's errno means for the write; any other is a failing disk.
struct ErrorStatus {
    int error;
    ProfileStatus status;
};
constexpr ErrorStatus kErrorStatus[] = {
    {EACCES, ProfileStatus::kNoAccess},    {EPERM, ProfileStatus::kNoAccess},
    {EROFS, ProfileStatus::kNoAccess},     {ENOSPC, ProfileStatus::kDiskFull},
    {EDQUOT, ProfileStatus::kDiskFull},    {EFBIG, ProfileStatus::kDiskFull},
    {EISDIR, ProfileStatus::kNotAFile},    {ELOOP, ProfileStatus::kNotAFile},
    {ENXIO, ProfileStatus::kNotAFile},     {ENODEV, ProfileStatus::kNotAFile},
    {ENOENT, ProfileStatus::kNoDirectory}, {ENOTDIR, ProfileStatus::kNoDirectory},
};

ProfileStatus status_of(int error) {
    for (const ErrorStatus& e : kErrorStatus)
        if (e.error == error) return e.status;
    return ProfileStatus::kFailed;
}

// The result of reading the file.
enum class ReadResult { kRead, kMissing, kTooLarge, kFailed };

FileStamp stamp_of(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_ctim};
}

bool same_version(const FileStamp& a, const FileStamp& b) {
    return a.size >= 0 && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.changed.tv_sec == b.changed.tv_sec && a.changed.tv_nsec == b.changed.tv_nsec;
}

// The whole file in one read into one buffer of its size. After kFailed, errno says why; after
// kRead, *seen (when given) is the version read.
ReadResult read_whole_file(const std::string& path, std::string* text, FileStamp* seen = nullptr) {
    text->clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? ReadResult::kMissing : ReadResult::kFailed;
    struct stat st;
    ReadResult unusable = ReadResult::kRead;
    if (fstat(fd, &st) != 0) {
        unusable = ReadResult::kFailed;
    } else if (!S_ISREG(st.st_mode)) {
        unusable = ReadResult::kFailed;
        errno = EISDIR;  // not a file, whatever it is
    } else if (static_cast<uint64_t>(st.st_size) > kMaxProfileBytes) {
        tell_too_large(path);
        unusable = ReadResult::kTooLarge;
    }
    if (unusable != ReadResult::kRead) {
        int error = errno;
        close(fd);
        errno = error;
        return unusable;
    }
    text->resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < text->size()) {
        ssize_t n = read(fd, text->data() + got, text->size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            close(fd);
            errno = error;
            return ReadResult::kFailed;
        }
        if (n == 0) break;  // cut short since it was measured: what is there is the file
        got += static_cast<size_t>(n);
    }
    close(fd);
    text->resize(got);
    if (seen) *seen = got == static_cast<size_t>(st.st_size) ? stamp_of(st) : FileStamp{};
    return ReadResult::kRead;
}

// False with errno set when the text could not all be written.
bool write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;  // a write that takes nothing has no room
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

// What a profile's name stands for.
enum class Target { kFile, kMissing, kUnusable };

// Follows links from path to the file they end at, which may not exist yet (a link made before
// its profile): a profile that is a link is changed where the link points, so the link stays.
// Anything but a regular file (a device, a pipe, a directory, a loop of links) is unusable; why
// goes to *why, when given.
Target find_target(const std::string& path, std::string* target, ProfileStatus* why = nullptr) {
    ProfileStatus ignored;
    if (!why) why = &ignored;
    *why = ProfileStatus::kNotAFile;
    *target = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat st;
        if (lstat(target->c_str(), &st) != 0) {
            if (errno == ENOENT) return Target::kMissing;
            *why = status_of(errno);
            return Target::kUnusable;
        }
        if (!S_ISLNK(st.st_mode)) return S_ISREG(st.st_mode) ? Target::kFile : Target::kUnusable;
        char to[PATH_MAX];
        ssize_t n = readlink(target->c_str(), to, sizeof to - 1);
        if (n <= 0) {
            *why = ProfileStatus::kFailed;
            return Target::kUnusable;
        }
        std::string next(to, static_cast<size_t>(n));
        *target = next[0] == '/' ? next : directory_of(*target) + "/" + next;
    }
    return Target::kUnusable;
}

// Holds the writers' lock, an flock on the profile's directory, while it exists.
class ProfileLock {
  public:
    // wait: a holder that never lets go (a stuck process, a hung network home) must not stop
    // the program, so after about two seconds the write gives up, saying the profile is in
    // use; without it the lock is only tried.
    ProfileLock(const std::string& dir, bool wait) {
        fd_ = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) {
            failure_ = status_of(errno);
            return;
        }
        int r = -1;
        for (int attempt = 0; attempt < (wait ? 200 : 1); ++attempt) {
            if (attempt > 0) usleep(10000);
            r = flock(fd_, LOCK_EX | LOCK_NB);
            if (r == 0 || (errno != EWOULDBLOCK && errno != EINTR)) break;
        }
        if (r != 0) {
            failure_ =
                errno == EWOULDBLOCK || errno == EINTR ? ProfileStatus::kInUse : status_of(errno);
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
    // Why the lock is not held.
    ProfileStatus failure() const { return failure_; }

  private:
    int fd_ = -1;
    ProfileStatus failure_ = ProfileStatus::kWritten;
};

// The one temporary name for target, hidden so that no listing shows it.
std::string temporary_path(const std::string& target) {
    size_t name = target.rfind('/') + 1;  // 0 when there is no '/'
    return target.substr(0, name) + "." + target.substr(name) + ".tmp";
}

// Writes text to the temporary file beside target, flushes it and renames it into place. Called
// with the lock held, so the temporary file found there is one that a killed writer left.
ProfileStatus replace_file(const std::string& target, const std::string& text, mode_t mode) {
    std::string temp = temporary_path(target);
    unlink(temp.c_str());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return status_of(errno);
    bool ok = fchmod(fd, mode) == 0 && write_all(fd, text) && fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {  // a network disk may report a full disk only here
        ok = false;
        error = errno;
    }
    if (ok && rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        return status_of(error);
    }
    int dir_fd = open(directory_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        fsync(dir_fd);  // the rename itself reaches the disk
        close(dir_fd);
    }
    return ProfileStatus::kWritten;
}

// Sets app/key to value (or, with app null, only makes sure that the file exists). A missing
// file begins as the system's own settings.
ProfileStatus update_profile(const char* app, const char* key, const std::string& value) {
    const std::string& path = profile_state().path;
    if (path.empty()) return ProfileStatus::kNoDirectory;
    std::string target;
    ProfileStatus why = ProfileStatus::kWritten;
    Target kind = find_target(path, &target, &why);
    if (kind == Target::kUnusable) return why;
    if (kind == Target::kMissing && target == path) make_directories(directory_of(path));
    // A write that cannot succeed does not even wait for the lock.
    std::string dir = directory_of(target);
    if (access(dir.c_str(), W_OK) != 0) return status_of(errno);
    if (kind == Target::kFile && access(target.c_str(), W_OK) != 0) return status_of(errno);
    // After a wait in vain the next writes only try, so one stuck holder costs the run one
    // wait; a lock that is had again ends that.
    ProfileLock lock(dir, !profile_state().lock_gave_up);
    profile_state().lock_gave_up = lock.failure() == ProfileStatus::kInUse;
    if (!lock.held()) return lock.failure();
    std::string text;
    ReadResult read = read_whole_file(target, &text);
    if (read == ReadResult::kTooLarge) return ProfileStatus::kTooLarge;
    if (read == ReadResult::kFailed) return status_of(errno);
    mode_t mode = 0600;
    if (read == ReadResult::kRead) {
        struct stat st;
        // A profile the user may not write stays as it is, though its directory would allow
        // replacing it.
        if (access(target.c_str(), W_OK) != 0 || stat(target.c_str(), &st) != 0)
            return status_of(errno);
        mode = st.st_mode & 07777;
        if (!app) return ProfileStatus::kWritten;
    } else {
        text = kSeed;
    }
    if (app) text = profile::set_value(text, app, key, value);
    return replace_file(target, text, mode);
}

// The temporary file a killed writer left stays no longer than the next start: it is cleared
// when no writer is busy, and the lock is only tried, so a busy one costs no wait.
void clear_left_temporary(const std::string& target) {
    std::string temp = temporary_path(target);
    struct stat st;
    if (lstat(temp.c_str(), &st) != 0) return;
    ProfileLock lock(directory_of(target), false);
    if (lock.held()) unlink(temp.c_str());
}

// A file's time of change is kept in steps as coarse as a second on some disks, so an edit in
// place soon after a version was read may leave its stamp alike. Only a version changed well
// before it was read is known by its stamp; a younger one is read again each time.
bool settled(const FileStamp& stamp) {
    constexpr time_t kCoarsestStep = 2;  // seconds
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - stamp.changed.tv_sec > kCoarsestStep;
}

// The profile's text: the one read before while the file is still that version (one look at
// it instead of a read), else read now. Null when it cannot be read.
const std::string* current_text() {
    ProfileState& state = profile_state();
    struct stat st;
    if (stat(state.path.c_str(), &st) == 0 && same_version(state.stamp, stamp_of(st)))
        return &state.text;
    state.stamp = FileStamp{};
    if (read_whole_file(state.path, &state.text, &state.stamp) != ReadResult::kRead) return nullptr;
    if (!settled(state.stamp)) state.stamp = FileStamp{};
    return &state.text;
}

bool read_value(const char* app, const char* key, std::string* value) {
    if (!app || !key || !profile::valid_name(app) || !profile::valid_name(key)) return false;
    if (profile_state().path.empty()) return false;
    const std::string* text = current_text();
    return text && profile::find_value(*text, app, key, value);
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
    profile_use_file(default_profile_path().c_str());
}

void profile_use_file(const char* path) {
    reset_profile_state();
    ProfileState& state = profile_state();
    state.path = path ? path : "";
    if (state.path.empty()) return;
    // Only a profile that is not there yet is written (and so can wait for the lock).
    std::string target;
    Target kind = find_target(state.path, &target);
    if (kind == Target::kMissing) update_profile(nullptr, nullptr, {});
    if (kind == Target::kFile) clear_left_temporary(target);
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

ProfileStatus profile_write(const char* app, const char* key, const void* data, uint32_t size) {
    if (!app || !key || !profile::valid_name(app) || !profile::valid_name(key))
        return ProfileStatus::kBadName;
    if (size > 0 && !data) return ProfileStatus::kFailed;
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

ProfileStatus profile_write_int(const char* app, const char* key, int32_t value) {
    char text[16] = "";
    append_number(text, sizeof text, value);
    return profile_write(app, key, text, static_cast<uint32_t>(std::strlen(text)));
}

}  // namespace pm
