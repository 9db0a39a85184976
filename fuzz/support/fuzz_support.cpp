/*
 * Gives the fuzz targets their failure report, scratch files and byte printing. A target asks for
 * the scratch directory, which is made once per process and kept in g_scratch, then fills, reads
 * and empties it between inputs. A failed check prints to stderr and aborts.
 */
#include "fuzz/support/fuzz_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string g_scratch;  // the process's scratch directory, made on first use

// Runs as an exit handler, so errors go into ec instead of being thrown. abort() skips exit
// handlers, so a failed property leaves the directory behind.
void RemoveScratch() {
    std::error_code ec;
    if (!g_scratch.empty()) std::filesystem::remove_all(g_scratch, ec);
}

std::string ScratchParent() {
    if (access("/dev/shm", W_OK) == 0) return "/dev/shm";
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

}  // namespace

void FuzzFailed(const char* property, const char* file, int line, const char* seen) {
    std::fprintf(stderr, "\n==== property failed: %s\n     at %s:%d\n", property, file, line);
    if (seen && *seen) std::fprintf(stderr, "     seen: %s\n", seen);
    std::fflush(stderr);
    std::abort();
}

const std::string& FuzzScratchDirectory() {
    if (g_scratch.empty()) {
        // mkdtemp replaces the six X characters in place, so pattern then holds the real path.
        // g_scratch is set only after success.
        std::string pattern = ScratchParent() + "/pagrel-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) FuzzFailed("a scratch directory", __FILE__, __LINE__, "");
        g_scratch = pattern;
        std::atexit(RemoveScratch);
    }
    return g_scratch;
}

void FuzzEmptyDirectory(const std::string& dir) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

bool FuzzWriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string FuzzReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The backslash is escaped too, so that a shown \x is unambiguous: byte 0x5C becomes \x5C and a
// newline \x0A.
std::string FuzzShow(const std::string& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string shown;
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            shown += c;
        } else {
            shown += "\\x";
            shown += kDigits[b >> 4];
            shown += kDigits[b & 15];
        }
    }
    return shown;
}
