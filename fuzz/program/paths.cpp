// Path resolution and the kernel's paths, files and directory searches on a fixture tree with
// links (one a loop, one leading out of the drive, one dangling), a FIFO, a socket and awkward
// names (a backslash, spaces, wildcards, characters the code page lacks, bytes that are not
// UTF-8, a name of 255 bytes, a case twin). After every step:
//   - statuses are the documented ones; every output is terminated inside its buffer, which is
//     allocated at exactly its size;
//   - a failed resolution leaves the disk it found selected;
//   - a name that resolves, a file that opens and a host argument that is converted all lead to
//     the host file they name: what the kernel reads is that file's bytes, and only regular
//     files open (the FIFO would block a reader that opened it);
//   - a directory search lists only regular files and directories, with their attributes, and
//     only the kinds the mask asks for.
// The properties hold whatever form a name is shown in, so they stay true as name handling
// changes.
//
// Input: from the end, one step after another; the texts of the steps from the front.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/resolve.h"
#include "fuzz/support/fuzz_support.h"
#include "platform/automation/input.h"
#include "platform/kernel/kernel.h"
#include "platform/session/session.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "resources/resources.h"

namespace {

constexpr int kMostSteps = 16;
constexpr int kDriveC = 3, kDriveD = 4, kDriveQ = 17;

std::string g_root;      // holds c/ and d/, the two drives' directories
std::string g_drives;    // the drive map
int g_messages = 0;      // message boxes closed since the step began

// Files of the fixture below drive C, with host paths relative to its directory; each holds
// its own path, so a file read shows which file it is.
const char* const kFiles[] = {
    "README.TXT", "notes.txt", "Mixed Case.Txt", "docs/a.txt", "docs/A.TXT", "docs/deep/x.txt",
    ".hidden", "back\\slash.txt", "star*name", "quest?ion", "sp ace/in side.txt",
    "\xC3\xBCn\xC3\xAF.txt",         // üni.txt: characters the code page has
    "\xE6\x97\xA5\xE6\x9C\xAC.txt",  // two characters it lacks
    "bad\xFFname.txt",               // a byte that is not UTF-8
};

// Fixture paths the steps can name, files and directories both.
std::vector<std::string> g_names;

bool MakeTree() {
    const std::string c = g_root + "/c";
    for (const char* dir : {"/c", "/d", "/c/docs", "/c/docs/deep", "/c/sp ace", "/c/a",
                            "/c/a/b", "/c/a/b/c", "/d/DATA"})
        if (mkdir((g_root + dir).c_str(), 0755) != 0) return false;
    for (const char* file : kFiles)
        if (!FuzzWriteFile(c + "/" + file, file)) return false;
    const std::string longName = std::string(251, 'L') + ".txt";
    if (!FuzzWriteFile(c + "/" + longName, longName)) return false;
    if (!FuzzWriteFile(g_root + "/d/DATA/FILE.TXT", "DATA/FILE.TXT")) return false;
    const bool links = symlink(".", (c + "/loop").c_str()) == 0 &&
                       symlink("..", (c + "/up").c_str()) == 0 &&
                       symlink("docs", (c + "/docs_link").c_str()) == 0 &&
                       symlink("notes.txt", (c + "/file_link").c_str()) == 0 &&
                       symlink("nowhere", (c + "/dangling").c_str()) == 0;
    if (!links || mkfifo((c + "/fifo").c_str(), 0644) != 0) return false;
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = c + "/socket";
    if (socketPath.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
    close(s);
    for (const char* file : kFiles) g_names.push_back(file);
    for (const char* other : {"docs", "docs/deep", "sp ace", "a/b/c", "loop", "loop/loop/notes.txt",
                              "up", "up/c/README.TXT", "docs_link/a.txt", "file_link", "dangling",
                              "fifo", "socket", "."})
        g_names.push_back(other);
    g_names.push_back(longName);
    return true;
}

// Closes every message box as it comes up and counts it; a box that needed a second Enter
// would have been counted twice.
bool CloseMessageBox(void*) {
    const pm::Hwnd box = pm::active_window();
    const pm::Hwnd text = pm::child_by_id(box, 111);
    if (box == pm::kNoWindow || text == pm::kNoWindow) return false;
    char shown[300];
    const size_t length = pm::window_text(text, shown, sizeof shown);
    FUZZ_CHECK(length < 256 && std::strlen(shown) == length, "a message is at most 255 characters");
    ++g_messages;
    pm::press_key(pm::VK_ENTER, '\r', 0);
    return true;
}

// A text of exactly its size, so that a write past it is caught.
struct Buffer {
    std::vector<char> bytes;
    explicit Buffer(size_t size, char fill = '\x7F') : bytes(size, fill) {}
    char* data() { return bytes.empty() ? nullptr : bytes.data(); }
    size_t size() const { return bytes.size(); }
    // The text, after checking that it is terminated inside the buffer.
    std::string Text(const char* what) const {
        const size_t n = strnlen(bytes.data(), bytes.size());
        FUZZ_CHECK_SEEN(n < bytes.size(), "an output is terminated inside its buffer", what);
        return std::string(bytes.data(), n);
    }
};

std::string HostPathOf(const std::string& platformPath) {
    Buffer host(8192);
    if (!pm::platform_to_host_path(platformPath.c_str(), host.data(), host.size())) return {};
    return host.Text("platform_to_host_path");
}

bool IsRegularFile(const std::string& host) {
    struct stat st;
    return !host.empty() && stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A path opens exactly when it names a regular file, and what is read is that file.
void CheckOpens(const std::string& path, uint32_t count) {
    const std::string host = HostPathOf(path);
    const pm::FileHandle file = pm::open_file(path.c_str());
    FUZZ_CHECK_SEEN((file != pm::kNoFile) == IsRegularFile(host),
                    "a path opens exactly when it names a regular file", FuzzShow(path).c_str());
    if (file == pm::kNoFile) return;
    uint32_t size = 0;
    FUZZ_CHECK(pm::query_file_size(file, &size), "an open file has a size");
    const std::string bytes = FuzzReadFile(host);
    FUZZ_CHECK(size == bytes.size(), "the size is the host file's");
    std::vector<char> buffer(count);
    const uint32_t arrived = pm::read_file(file, count ? buffer.data() : nullptr, count);
    FUZZ_CHECK(arrived <= count && arrived == (count < size ? count : size), "a read brings what is there");
    FUZZ_CHECK(arrived == 0 || std::memcmp(buffer.data(), bytes.data(), arrived) == 0,
               "a read brings the file's bytes");
    pm::close_file(file);
}

void CheckCurrentDirectory(uint32_t size) {
    Buffer dir(size);
    const bool fits = pm::query_current_directory(0, dir.data(), dir.size());
    Buffer large(4096);
    const bool ready = pm::query_current_directory(0, large.data(), large.size());
    const std::string whole = ready ? large.Text("query_current_directory") : std::string();
    if (size > 0 && !fits) FUZZ_CHECK(dir.bytes[0] == 0, "a directory that does not fit is empty");
    if (!fits) return;
    FUZZ_CHECK(dir.Text("query_current_directory") == whole, "a directory that fits is whole");
}

void StepResolve(FuzzedDataProvider& in, const std::string& typed) {
    const size_t outSize = in.ConsumeBool() ? 144 : 146;
    std::vector<char> text(typed.begin(), typed.end());
    text.push_back(0);
    Buffer out(outSize);
    const int before = pm::query_current_disk();
    g_messages = 0;
    const int status = ResolvePath(pm::kNoWindow, out.data(), out.size(), text.data());
    FUZZ_CHECK(status == kResolveFailed || status == kResolveNothing || status == kResolvePath,
               "a resolution's status is 0, 1 or 2");
    FUZZ_CHECK(g_messages == (status == kResolveFailed ? 1 : 0), "a failure, and only a failure, is shown once");
    FUZZ_CHECK(strnlen(text.data(), text.size()) < text.size(), "the typed text stays terminated");
    if (status == kResolveFailed)
        FUZZ_CHECK(pm::query_current_disk() == before, "a failed resolution leaves the disk it found");
    if (status != kResolvePath) return;
    const std::string path = out.Text("ResolvePath");
    const char letter = static_cast<char>('A' + pm::query_current_disk() - 1);
    FUZZ_CHECK(path.size() >= 3 && path[0] == letter && path[1] == ':' && path[2] == '\\',
               "a resolved path begins with the current drive");
    CheckOpens(path, 4096);
}

void StepChangeDirectory(const std::string& text, uint32_t size) {
    const int disk = pm::query_current_disk();
    Buffer before(4096);
    const bool had = pm::query_current_directory(0, before.data(), before.size());
    const bool changed = pm::change_directory(text.c_str());
    if (!changed) {
        Buffer after(4096);
        FUZZ_CHECK(pm::query_current_directory(0, after.data(), after.size()) == had &&
                       (!had || after.Text("cd") == before.Text("cd")),
                   "a failed change leaves the directory");
    }
    FUZZ_CHECK(pm::query_current_disk() == disk, "changing a directory leaves the disk");
    CheckCurrentDirectory(size);
}

void StepSelectDisk(int drive) {
    const bool configured = drive == kDriveC || drive == kDriveD || drive == kDriveQ;
    const int before = pm::query_current_disk();
    FUZZ_CHECK(pm::select_disk(drive) == configured, "only a configured drive is selected");
    FUZZ_CHECK(pm::query_current_disk() == (configured ? drive : before), "the disk is the one selected");
}

// Each entry is terminated, a regular file or a directory with that attribute, and of a kind
// the mask asks for.
void StepSearch(const std::string& pattern, uint8_t mask) {
    pm::DirEntry entry;
    const pm::SearchHandle search = pm::find_first(pattern.c_str(), mask, &entry);
    if (search == pm::kNoSearch) return;
    const size_t slash = pattern.rfind('\\');
    const std::string dir = slash != std::string::npos ? pattern.substr(0, slash + 1)
                            : pattern.size() >= 2 && pattern[1] == ':' ? pattern.substr(0, 2)
                                                                       : std::string();
    int listed = 0;
    do {
        FUZZ_CHECK(strnlen(entry.name, sizeof entry.name) < sizeof entry.name,
                   "a listed name is terminated");
        const std::string name = entry.name;
        FUZZ_CHECK(!name.empty(), "a listed name is not empty");
        const bool directory = (entry.attributes & pm::kAttrDirectory) != 0;
        FUZZ_CHECK(!directory || (mask & pm::kAttrDirectory), "directories only when asked for");
        FUZZ_CHECK(!(entry.attributes & pm::kAttrHidden) || (mask & pm::kAttrHidden),
                   "hidden names only when asked for");
        if (name != "." && name != "..") {
            struct stat st;
            const std::string host = HostPathOf(dir + name);
            FUZZ_CHECK_SEEN(!host.empty() && stat(host.c_str(), &st) == 0 &&
                                (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) &&
                                S_ISDIR(st.st_mode) == directory,
                            "a listed name leads to a file or directory of its kind",
                            FuzzShow(dir + name).c_str());
        }
        FUZZ_CHECK(++listed < 200, "a search ends");
    } while (pm::find_next(search, &entry));
    pm::find_close(search);
}

// A host path as a command line gives it: its platform form opens the same file.
void StepHostArgument(FuzzedDataProvider& in, const std::string& relative, bool absolute) {
    const std::string arg = absolute ? g_root + "/c/" + relative : relative;
    const size_t size = in.ConsumeIntegralInRange<size_t>(1, 400);
    Buffer out(size);
    if (!absolute) {  // relative to the root of C, as start-up would have it: the host's
        pm::select_disk(kDriveC);   // working directory is C's, and so is the current place
        pm::change_directory("\\");
        FUZZ_CHECK(chdir((g_root + "/c").c_str()) == 0, "the host working directory is C's root");
    }
    const bool fits = pm::host_argument_to_path(arg.c_str(), out.data(), out.size());
    const std::string path = out.Text("host_argument_to_path");
    Buffer large(4096);
    const bool converted = pm::host_argument_to_path(arg.c_str(), large.data(), large.size());
    const std::string whole = large.Text("host_argument_to_path");
    FUZZ_CHECK(!fits || (converted && path == whole), "a conversion is whole or refused, never cut");
    FUZZ_CHECK(!converted || whole.size() < pm::kMaxPathSize, "a converted path fits a program's");
    // A relative argument is taken as the platform's own form as far as it can be, so a
    // backslash in it separates names; only the absolute form can name a file holding one.
    const bool plain = relative.find("..") == std::string::npos &&
                       (absolute || (relative[0] != '/' && relative[0] != '-' &&
                                     relative.find('\\') == std::string::npos));
    if (plain && converted && IsRegularFile(g_root + "/c/" + relative)) {
        const pm::FileHandle file = pm::open_file(whole.c_str());
        FUZZ_CHECK_SEEN(file != pm::kNoFile, "a host argument's platform form opens", FuzzShow(arg).c_str());
        char bytes[512];
        const uint32_t n = pm::read_file(file, bytes, sizeof bytes);
        FUZZ_CHECK(std::string(bytes, n) == FuzzReadFile(g_root + "/c/" + relative),
                   "a host argument's platform form opens the file it names");
        pm::close_file(file);
    }
}

// A fixture name in one of the forms a person might type it.
std::string FixturePath(FuzzedDataProvider& in) {
    std::string path = g_names[in.ConsumeIntegralInRange<size_t>(0, g_names.size() - 1)];
    for (char& c : path)
        if (c == '/') c = '\\';
    switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: return path;
    case 1: return "\\" + path;
    case 2: return "C:\\" + path;
    case 3: return "..\\" + path;
    default:
        for (char& c : path)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        return path;
    }
}

// A path as the C calls see it: up to its first NUL.
std::string Text(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) return FixturePath(in);
    const std::string text = in.ConsumeRandomLengthString(300);
    return text.substr(0, text.find('\0'));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_root = FuzzScratchDirectory();
    if (!MakeTree()) FuzzFailed("the fixture tree is made", __FILE__, __LINE__, g_root.c_str());
    g_drives = "C=" + g_root + "/c;D=" + g_root + "/d;Q=" + g_root + "/missing";
    if (!pm::window_system_start_for_tests()) FuzzFailed("the window system starts", __FILE__, __LINE__, "");
    RegisterResources();
    pm::set_idle_handler(CloseMessageBox, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider in(bytes, size);
    pm::kernel_configure(g_drives.c_str(), kDriveC, "");
    for (int step = 0; step < kMostSteps && in.remaining_bytes() > 0; ++step) {
        switch (in.ConsumeIntegralInRange(0, 6)) {
        case 0: StepResolve(in, Text(in)); break;
        case 1: StepChangeDirectory(Text(in), in.ConsumeIntegralInRange<uint32_t>(0, 100)); break;
        case 2: StepSelectDisk(in.ConsumeIntegralInRange(0, 27)); break;
        case 3: CheckOpens(Text(in), in.ConsumeIntegralInRange<uint32_t>(0, 600)); break;
        case 4: StepSearch(Text(in), in.ConsumeIntegral<uint8_t>()); break;
        case 5: {
            const bool absolute = in.ConsumeBool();
            std::string name = g_names[in.ConsumeIntegralInRange<size_t>(0, g_names.size() - 1)];
            if (in.ConsumeBool()) name = in.ConsumeRandomLengthString(200).c_str();
            StepHostArgument(in, name, absolute);
            break;
        }
        default: CheckCurrentDirectory(in.ConsumeIntegralInRange<uint32_t>(0, 300)); break;
        }
    }
    return 0;
}
