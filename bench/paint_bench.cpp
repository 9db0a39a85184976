// Cost of a full repaint of the main view against the drawing it cannot avoid: the whole program
// runs in-process on the headless back end with the host's real fonts, a 64 KB file of prose
// loaded and a 1024 x 768 client area in System Proportional 12. BM_FullRepaint invalidates the
// client and paints it; BM_GlyphRunsOnly draws the very runs that paint drew (same text, places,
// increments, colour and clip, into the same picture) straight through the font layer, each after
// clearing its cells, as any repaint of new text must. BM_RepaintAgainstRuns times the two in
// turn and gives the ratio printed at the end. The baseline is this program's own glyph drawing,
// not another program's: it shows what the repaint adds to drawing its text (the clip, the
// formatting of the rows, the calls), not how fast the text is drawn, and its row says so.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/wndproc.h"
#include "core/document.h"
#include "core/settings.h"
#include "document/loader.h"
#include "document/resolve.h"
#include "platform/fonts/draw_text.h"
#include "platform/fonts/fonts.h"
#include "platform/kernel/kernel.h"
#include "platform/profile/profile.h"
#include "platform/session/session.h"
#include "platform/window/internal.h"
#include "platform/window/window.h"
#include "resources/resources.h"
#include "viewer/fonts.h"
#include "viewer/paint.h"
#include "viewer/scroll.h"

#include "bench/ratios.h"

namespace {

constexpr int32_t kClientWidth = 1024;
constexpr int32_t kClientHeight = 768;
constexpr size_t kFileSize = 65535;

// Words of 1 to 10 letters, sometimes capitalised or followed by a comma or full stop, in lines
// of 60 to 80 bytes (about 70), kFileSize bytes in all.
std::string ProseText() {
    std::string text;
    uint32_t seed = 2024;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    size_t line = 0, wrapAt = 60 + next(21);
    bool capital = true;
    while (text.size() < kFileSize) {
        std::string word;
        const uint32_t length = 1 + next(10);
        for (uint32_t i = 0; i < length; ++i) word.push_back(static_cast<char>('a' + next(26)));
        if (capital) word[0] = static_cast<char>(word[0] - 'a' + 'A');
        const uint32_t mark = next(12);
        capital = mark == 0;
        if (mark == 0) word.push_back('.');
        if (mark == 1) word.push_back(',');
        if (line > 0 && line + 1 + word.size() > wrapAt) {
            text.push_back('\n');
            line = 0;
            wrapAt = 60 + next(21);
        }
        if (line > 0) {
            text.push_back(' ');
            ++line;
        }
        text += word;
        line += word.size();
    }
    text.resize(kFileSize);
    return text;
}

// One run the paint drew, ready to be drawn again by the font layer alone.
struct Run {
    int32_t x = 0, y = 0;               // pen start in picture coordinates
    std::string text;                   // as drawn (TABs already turned into character 255)
    std::vector<int32_t> increments;    // as the painter computes them
    pm::Rect cells;                     // the run's character cells, picture coordinates
};

// The program started once for every run of the two benchmarks; ended at exit.
struct PaintSetup {
    bool ready = false;
    std::string error;                  // why it is not ready
    std::string root;                   // temporary directory: drive C and the profile
    pm::Rect client;                    // the client area in its frame's picture
    pm::Font* font = nullptr;           // the current font, realised as the painter realises it
    std::vector<Run> runs;              // what one full repaint draws
    size_t characters = 0;

    PaintSetup() { ready = Start(); }
    ~PaintSetup() {
        if (font) pm::destroy_font(font);
        pm::window_system_end();
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }

    bool Fail(const std::string& why) {
        error = why;
        return false;
    }

    bool Start() {
        char pattern[] = "/tmp/pagrel-paint-bench-XXXXXX";
        if (!::mkdtemp(pattern)) return Fail("no temporary directory");
        root = pattern;
        if (::mkdir((root + "/c").c_str(), 0755) != 0) return Fail("no drive directory");
        const std::string prose = ProseText();
        FILE* f = std::fopen((root + "/c/PROSE.TXT").c_str(), "wb");
        if (!f || std::fwrite(prose.data(), 1, prose.size(), f) != prose.size()) return Fail("file not written");
        std::fclose(f);
        pm::kernel_configure(("C=" + root + "/c").c_str(), 3, "");
        pm::profile_use_file((root + "/OS2.INI").c_str());

        // The headless back end on a screen big enough for a 1024 x 768 client, real fonts.
        ::setenv("PAGREL_BACKEND", "headless", 1);
        ::setenv("PAGREL_SCREEN", "1100x900", 1);
        ::unsetenv("PAGREL_SCRIPT");
        ::unsetenv("PAGREL_SNAPSHOT");
        if (!pm::window_system_start()) return Fail("window system did not start");
        if (pm::query_public_fonts(kFaceNames[0], nullptr, 0) == 0) return Fail("no host fonts");
        RegisterResources();
        if (InitApplication(false) != 1) return Fail("InitApplication failed");
        char in[] = "C:\\PROSE.TXT";
        char path[144];
        if (ResolvePath(g_app.mainClient, path, sizeof path, in) != kResolvePath ||
            LoadFile(g_app.mainFrame, g_app.mainClient, g_document, g_options, path) !=
                LoadStatus::Loaded)
            return Fail("file not loaded");
        pm::run_until_idle();
        SizeClient();
        if (g_fontMetrics.fontId == 0 || g_fontMetrics.face != 0 || g_fontMetrics.size != 2)
            return Fail("System Proportional 12 is not the current font");
        if (pm::create_font(g_fontCatalog.match[g_fontMetrics.face][g_fontMetrics.size],
                            g_fontMetrics.attributes, kFaceNames[g_fontMetrics.face],
                            &font) != pm::kFontMatched)
            return Fail("current font not realised");
        Repaint();
        CaptureRuns();
        return CheckRunsDrawTheSame();
    }

    // Sizes the main frame so that its client area is 1024 x 768.
    void SizeClient() {
        pm::Rect frame = pm::window_rect(g_app.mainFrame);
        pm::Rect c = pm::client_rect(g_app.mainClient);
        int32_t w = frame.width() - c.width() + kClientWidth;
        int32_t h = frame.height() - c.height() + kClientHeight;
        pm::set_window_pos(g_app.mainFrame, pm::kNoWindow, 0, 0, w, h, pm::kPosMove | pm::kPosSize);
        pm::run_until_idle();
        pm::Rect frameOnScreen = pm::screen_rect(g_app.mainFrame);
        pm::Rect clientOnScreen = pm::screen_rect(g_app.mainClient);
        client = pm::offset(clientOnScreen, -frameOnScreen.left, -frameOnScreen.bottom);
    }

    void Repaint() {
        pm::invalidate(g_app.mainClient, nullptr, false);
        pm::update_window(g_app.mainClient);
    }

    void CaptureRuns() {
        runs.clear();
        characters = 0;
        for (const pm::DrawnRun& drawn : pm::drawn_runs(g_app.mainClient)) {
            Run run;
            run.x = drawn.start.x + client.left;
            run.y = drawn.start.y + client.bottom;
            run.text = drawn.text;
            run.increments.resize(run.text.size());
            std::string scratch = run.text;
            int32_t width = CharIncrements(scratch.data(), static_cast<uint16_t>(scratch.size()),
                                           run.increments.data(), g_options.tabInterval,
                                           g_fontMetrics.widths);
            const int32_t bottom = run.y - drawn.below;
            run.cells = pm::intersect(pm::Rect{run.x, bottom, run.x + width, bottom + drawn.below +
                                                                           drawn.above},
                                      client);
            characters += run.text.size();
            runs.push_back(std::move(run));
        }
    }

    pm::Surface& Picture() const { return *pm::window_picture(g_app.mainFrame); }

    // The runs alone, each after clearing its cells.
    void ClearAndDrawRuns() const {
        pm::Surface& picture = Picture();
        for (const Run& run : runs) picture.fill(run.cells, g_viewColours.background);
        DrawRuns();
    }

    void DrawRuns() const {
        pm::Surface& picture = Picture();
        pm::TextPaint paint;
        paint.colour = g_viewColours.text;
        paint.back_colour = g_viewColours.background;
        for (const Run& run : runs) {
            pm::draw_text(picture, client, *font, run.x, run.y, run.text.data(),
                          static_cast<int32_t>(run.text.size()), run.increments.data(), paint);
        }
    }

    // The baseline means something only if it draws exactly the pixels the paint drew.
    bool CheckRunsDrawTheSame() {
        if (client.width() != kClientWidth || client.height() != kClientHeight)
            std::fprintf(stderr, "paint bench: the client is %d x %d\n", client.width(), client.height());
        if (runs.empty()) return Fail("the paint drew no runs");
        pm::Surface& picture = Picture();
        const pm::Surface painted = picture;
        picture.fill(client, g_viewColours.background);
        DrawRuns();
        if (!picture.same_pixels(painted)) return Fail("the runs alone do not draw what the paint drew");
        return true;
    }
};

PaintSetup& Setup() {
    static PaintSetup setup;
    return setup;
}

void Describe(benchmark::State& state, const PaintSetup& s) {
    state.counters["runs"] = static_cast<double>(s.runs.size());
    state.counters["chars"] = static_cast<double>(s.characters);
    state.counters["line_height"] = g_fontMetrics.lineHeight;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * s.characters));
}

// Runs body once per iteration.
template <typename Body>
void Measure(benchmark::State& state, Body body) {
    PaintSetup& s = Setup();
    if (!s.ready) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    for (auto _ : state) {
        body(s);
        benchmark::ClobberMemory();
    }
    Describe(state, s);
}

void BM_FullRepaint(benchmark::State& state) {
    Measure(state, [](PaintSetup& s) { s.Repaint(); });
}

void BM_GlyphRunsOnly(benchmark::State& state) {
    Measure(state, [](const PaintSetup& s) { s.ClearAndDrawRuns(); });
}

constexpr const char* kRatioLabel =
    "full repaint of a 1024 x 768 view (repaint / Pagrel's own glyph drawing of its runs alone, "
    "each on cleared cells)";

// The two in turn, each timed by itself; the ratio printed at the end comes from here.
void BM_RepaintAgainstRuns(benchmark::State& state) {
    PaintSetup& s = Setup();
    if (!s.ready) {
        NoteSkipped(kRatioLabel, 1.5, s.error);
        state.SkipWithError(s.error.c_str());
        return;
    }
    TimeInTurn(state, kRatioLabel, 1.5, [&] { s.Repaint(); }, [&] { s.ClearAndDrawRuns(); });
    Describe(state, s);
}

// Heap bytes asked for while a scroll runs: the whole bench counts them, the scroll reads them.
std::atomic<size_t> g_heapBytes{0};

// One line down and one up again, in turn, against moving the same rows of the client's pixels
// with memmove, the least that moving them costs. The scroll only moves: the uncovered row is
// painted later, by itself. Any heap block the scroll asks for (a copy of the client area, say)
// is counted.
void BM_ScrollOneRow(benchmark::State& state) {
    static const std::string label = "scroll one row of a 1024 x 768 view (scroll / memmove of its rows)";
    PaintSetup& s = Setup();
    if (!s.ready) {
        NoteSkipped(label, 1.5, s.error);
        state.SkipWithError(s.error.c_str());
        return;
    }
    const int32_t line = g_fontMetrics.lineHeight;
    pm::Surface& picture = s.Picture();
    const size_t rowBytes = static_cast<size_t>(s.client.width()) * sizeof(pm::Rgb);
    const int32_t moved = s.client.height() - line;
    int32_t direction = 1;
    size_t heap = 0;
    TimeInTurn(
        state, label, 1.5,
        [&] {
            const size_t before = g_heapBytes.load();
            pm::scroll_window(g_app.mainClient, 0, direction * line, true);
            heap = std::max(heap, g_heapBytes.load() - before);
            pm::validate(g_app.mainClient);
        },
        [&] {
            pm::Rgb* base = picture.row(s.client.bottom) + s.client.left;
            for (int32_t i = 0; i < moved; ++i) {
                const int32_t y = direction > 0 ? moved - 1 - i : i;
                const int32_t from = direction > 0 ? y : y + line;
                const int32_t to = direction > 0 ? y + line : y;
                std::memmove(base + static_cast<size_t>(to) * picture.width,
                             base + static_cast<size_t>(from) * picture.width, rowBytes);
            }
            direction = -direction;
        });
    NoteFigure("heap allocated by a one-row scroll of a 1024 x 768 view", static_cast<double>(heap),
               "bytes", 0);
    s.Repaint();
}

BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlyphRunsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintAgainstRuns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollOneRow)->Unit(benchmark::kMicrosecond);

}  // namespace

// Counts every heap block the bench asks for (see BM_ScrollOneRow).
void* operator new(size_t size) {
    g_heapBytes.fetch_add(size, std::memory_order_relaxed);
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) std::abort();
    return block;
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
