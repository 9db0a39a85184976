// Speed of the kernel's names in a directory of 10,000 files: every name the directory shows is
// made unique from the whole listing, so a typed name that the host does not spell that way, a
// search and the current directory's text each read the directory. And the cost of numbering:
// a directory of names that all look alike lists within a small factor of one of plain names.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/ratios.h"
#include "platform/kernel/kernel.h"

namespace {

constexpr int kFiles = 10000;
constexpr int kAlike = 5000;  // names that all show as the same plain form, and as many plain ones

// A directory of lower-case names, one in ten with a twin in upper case, and two names the code
// page cannot show; drive C is its parent, the current directory one below it.
struct NamesSetup {
    std::string root;
    bool ready = false;

    NamesSetup() {
        char pattern[] = "/tmp/pagrel-names-bench-XXXXXX";
        if (!::mkdtemp(pattern)) return;
        root = pattern;
        std::string dir = root + "/many";
        if (::mkdir(dir.c_str(), 0755) != 0) return;
        for (int i = 0; i < kFiles; ++i)
            if (!Touch(dir + "/" +
                       (i % 10 == 0 ? Numbered("FILE", i, ".TXT") : Numbered("file", i, ".txt"))))
                return;
        for (int i = 0; i < kFiles; i += 10)
            if (!Touch(dir + "/" + Numbered("file", i, ".txt"))) return;  // the twins
        if (::mkdir((dir + "/sub").c_str(), 0755) != 0) return;
        if (!Touch(dir + "/\xE4\xB8\xAD.txt") || !Touch(dir + "/\xE6\x97\xA5.txt")) return;
        if (::mkdir((root + "/alike").c_str(), 0755) != 0) return;
        if (::mkdir((root + "/plain").c_str(), 0755) != 0) return;
        for (int i = 0; i < kAlike; ++i)
            if (!Touch(root + "/alike/" + TwoCjk(i) + ".txt") ||
                !Touch(root + "/plain/" + Numbered("file", i, ".txt")))
                return;
        pm::kernel_configure(("C=" + root).c_str(), 3, "MANY\\SUB");
        ready = true;
    }
    ~NamesSetup() {
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
    static std::string Numbered(const char* prefix, int i, const char* extension) {
        std::string digits = std::to_string(i);
        return prefix + std::string(5 - digits.size(), '0') + digits + extension;
    }
    // Two characters the code page cannot show ("\xA8\xA8" as it shows them), different for
    // each i below 4096 * 64.
    static std::string TwoCjk(int i) {
        auto cjk = [](int code) {
            return std::string{static_cast<char>(0xE0 | code >> 12),
                               static_cast<char>(0x80 | (code >> 6 & 0x3F)),
                               static_cast<char>(0x80 | (code & 0x3F))};
        };
        return cjk(0x4E00 + i / 64) + cjk(0x4E00 + i % 64);
    }
    static bool Touch(const std::string& path) {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return false;
        std::fclose(f);
        return true;
    }
};

NamesSetup& Setup() {
    static NamesSetup setup;
    return setup;
}

void Open(benchmark::State& state, const char* path) {
    if (!Setup().ready) {
        state.SkipWithError("no directory of names");
        return;
    }
    for (auto _ : state) {
        pm::FileHandle f = pm::open_file(path);
        if (f == pm::kNoFile) {
            state.SkipWithError("the file did not open");
            return;
        }
        pm::close_file(f);
    }
}

// The host spells it so: no listing needed.
void BM_OpenAsTheHostSpellsIt(benchmark::State& state) {
    Open(state, "C:\\MANY\\FILE05000.TXT");
}
BENCHMARK(BM_OpenAsTheHostSpellsIt);

// Upper-cased as the program types it: found among the directory's names.
void BM_OpenTypedInUpperCase(benchmark::State& state) {
    Open(state, "C:\\MANY\\FILE05001.TXT");
}
BENCHMARK(BM_OpenTypedInUpperCase);

// A numbered twin.
void BM_OpenNumberedTwin(benchmark::State& state) {
    Open(state, "C:\\MANY\\FILE05000~1.TXT");
}
BENCHMARK(BM_OpenNumberedTwin);

// Lists a directory; the count of names listed.
int ListAll(const char* pattern) {
    pm::DirEntry e;
    pm::SearchHandle h = pm::find_first(pattern, 0, &e);
    int count = 0;
    if (h != pm::kNoSearch) do
            ++count;
        while (pm::find_next(h, &e));
    return count;
}

void BM_ListEveryName(benchmark::State& state) {
    if (!Setup().ready) {
        state.SkipWithError("no directory of names");
        return;
    }
    for (auto _ : state)
        if (ListAll("C:\\MANY\\*.*") != kFiles + kFiles / 10 + 2)
            state.SkipWithError("not every name was listed");
}
BENCHMARK(BM_ListEveryName);

// Every look-alike name after the first is numbered; that must not cost much more than the
// listing itself.
void BM_ListLookAlikeNames(benchmark::State& state) {
    const std::string label = "list 5,000 look-alike names (look-alike / plain names)";
    if (!Setup().ready) {
        NoteSkipped(label, 3.0, "no directory of names");
        state.SkipWithError("no directory of names");
        return;
    }
    int alike = 0, plain = 0;
    TimeInTurn(
        state, label, 3.0, [&] { alike = ListAll("C:\\ALIKE\\*.*"); },
        [&] { plain = ListAll("C:\\PLAIN\\*.*"); });
    if (alike != kAlike || plain != kAlike) state.SkipWithError("not every name was listed");
}
BENCHMARK(BM_ListLookAlikeNames)->Unit(benchmark::kMillisecond);

void BM_QueryCurrentDirectory(benchmark::State& state) {
    if (!Setup().ready) {
        state.SkipWithError("no directory of names");
        return;
    }
    for (auto _ : state) {
        char dir[64];
        if (!pm::query_current_directory(0, dir, sizeof dir)) state.SkipWithError("no directory");
        benchmark::DoNotOptimize(dir);
    }
}
BENCHMARK(BM_QueryCurrentDirectory);

}  // namespace
