#include "document/resolve.h"

#include <cstring>

#include "core/message_box.h"
#include "core/message_text.h"
#include "platform/base/text.h"
#include "platform/kernel/kernel.h"
#include "resources/ids.h"

namespace {

constexpr size_t kReportSize = 174;
constexpr size_t kLongDirectory = 1024;   // to tell "does not fit" from "cannot be read"

void ReportCannotOpen(pm::Hwnd owner, const char* typed) {
    char text[kReportSize];
    ComposeMessage(text, sizeof text, IDS_CANNOTOPEN, typed);
    ShowMessage(owner, text, MK_ERROR);
}

void UpperCase(char* s) {
    for (; *s; ++s)
        if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 'a' + 'A');
}

// Queries the current directory behind the drive prefix in out. Returns 1, or 0 when it cannot be
// read (reported as a directory error) or -1 when it would not fit in out.
int QueryDirectoryInto(pm::Hwnd owner, char* out, size_t outSize) {
    if (pm::query_current_directory(0, out + 3, outSize - 3)) return 1;
    char probe[kLongDirectory];
    if (pm::query_current_directory(0, probe, sizeof probe)) return -1;
    out[outSize - 1] = 0;
    ReportDirectoryError(owner, out + 3);
    return 0;
}

// Appends "\NAME" to the directory in out, or fails when the path would not fit.
bool AppendName(char* out, size_t outSize, const char* name) {
    size_t len = std::strlen(out);
    bool slash = len > 0 && out[len - 1] == '\\';
    if (len + (slash ? 0 : 1) + std::strlen(name) + 1 > outSize) return false;
    if (!slash) pm::append_text(out, outSize, "\\");
    pm::append_text(out, outSize, name);
    return true;
}

// The text before the last backslash became current: finish the path with the name.
int FinishInDirectory(pm::Hwnd owner, char* out, size_t outSize, const char* name,
                      const char* typed, int prev) {
    int q = QueryDirectoryInto(owner, out, outSize);
    if (q == 1 && name[0] == 0) return kResolveNothing;
    if (q == 1 && AppendName(out, outSize, name)) return kResolvePath;
    if (q != 0) ReportCannotOpen(owner, typed);
    pm::select_disk(prev);
    return kResolveFailed;
}

int ResolveBareName(pm::Hwnd owner, char* out, size_t outSize, const char* rest, const char* typed,
                    int prev) {
    if (pm::change_directory(rest)) return kResolveNothing;
    return FinishInDirectory(owner, out, outSize, rest, typed, prev);
}

int ResolveFromRoot(pm::Hwnd owner, char* out, size_t outSize, const char* rest, const char* typed,
                    int prev, int cur) {
    if (!pm::change_directory("\\")) {
        ReportDriveError(owner, static_cast<char>(cur + 64));
        pm::select_disk(prev);
        return kResolveFailed;
    }
    if (rest[1] == 0) return kResolveNothing;
    if (3 + std::strlen(rest + 1) + 1 > outSize) {
        ReportCannotOpen(owner, typed);
        pm::select_disk(prev);
        return kResolveFailed;
    }
    out[3] = 0;
    pm::append_text(out, outSize, rest + 1);
    return kResolvePath;
}

int ResolveInDirectory(pm::Hwnd owner, char* out, size_t outSize, char* rest, char* lastSlash,
                       const char* typed, int prev) {
    *lastSlash = 0;
    const char* name = lastSlash + 1;
    if (!pm::change_directory(rest)) {
        ReportDirectoryError(owner, rest);
        pm::select_disk(prev);
        return kResolveFailed;
    }
    return FinishInDirectory(owner, out, outSize, name, typed, prev);
}

}  // namespace

int ResolvePath(pm::Hwnd owner, char* out, size_t outSize, char* in) {
    // 1. Upper-case; an empty text names nothing.
    UpperCase(in);
    if (in[0] == 0) return kResolveNothing;
    char typed[kReportSize];
    pm::copy_text(typed, in);
    int prev = pm::query_current_disk();

    // 2. A drive prefix selects that disk.
    char* rest = in;
    if (in[1] == ':') {
        if (!pm::select_disk(static_cast<unsigned char>(in[0]) - 64)) {
            ReportDriveError(owner, in[0]);
            return kResolveFailed;
        }
        rest = in + 2;
    }
    int cur = pm::query_current_disk();
    out[0] = static_cast<char>(cur + 64);
    out[1] = ':';
    out[2] = '\\';
    out[3] = 0;
    if (rest[0] == 0) return kResolveNothing;

    // 3. A bare name, a name under the root, or a name behind a directory part.
    char* lastSlash = std::strrchr(rest, '\\');
    if (!lastSlash) return ResolveBareName(owner, out, outSize, rest, typed, prev);
    if (lastSlash == rest) return ResolveFromRoot(owner, out, outSize, rest, typed, prev, cur);
    return ResolveInDirectory(owner, out, outSize, rest, lastSlash, typed, prev);
}

void ReportDriveError(pm::Hwnd owner, char letter) {
    char text[kReportSize];
    char name[2] = {letter, 0};
    ComposeMessage(text, sizeof text, IDS_NODRIVE, name);
    ShowMessage(owner, text, MK_ERROR);
}

void ReportDirectoryError(pm::Hwnd owner, const char* path) {
    char text[kReportSize];
    ComposeMessage(text, sizeof text, IDS_NODIRECTORY, path);
    ShowMessage(owner, text, MK_ERROR);
}
