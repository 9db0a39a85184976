// The marked-up text reader and its line copy on any bytes, measured by both rules with any
// width table. The resource lies in a block of exactly its size, so no read outside it goes
// unseen; the line starts, the count and the widest measure must equal a model of the rule; and
// every copied line must be the line's bytes up to its CR, at most 255, terminated.
//
// Input: from the end, the rule, the em increment and the width table; the text at the front.
#include <cstring>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "helptext/markup.h"
#include "platform/window/resources.h"
#include "resources/ids.h"

namespace {

constexpr uint16_t kFuzzTextId = 77;

MarkupText g_markup;  // large: 2,048 line starts
int32_t g_widths[256];

// The sum of the widths of n bytes from start, stopping at a NUL and at the resource's end.
int32_t Width(const std::vector<char>& text, uint32_t start, int32_t n) {
    int32_t total = 0;
    for (int32_t k = 0; k < n && start + k < text.size() && text[start + k] != 0; ++k)
        total += g_widths[static_cast<uint8_t>(text[start + k])];
    return total;
}

// A line from start, ended at end with the running count, measured by the rule.
int32_t Measure(const std::vector<char>& text, uint32_t start, uint32_t end, int32_t count,
                MeasureRule rule, int16_t emInc) {
    if (rule == MeasureRule::Banner) return Width(text, start, count - 1);
    if (start < text.size() && text[start] == 'K') {
        for (uint32_t k = start; k < end && k < text.size(); ++k) {
            if (text[k] != '\t') continue;
            const int32_t keyBytes = static_cast<int32_t>(k - start);
            return static_cast<int16_t>(10 * emInc) + Width(text, k + 1, count - keyBytes);
        }
    }
    return Width(text, start, count);
}

struct ModelText {
    std::vector<uint32_t> starts;
    int32_t widest = 0;
};

// A line ends at its CR or where the count reaches 255; the count runs on from the CR that
// ended the line before, so the next line starts two bytes after it.
ModelText ModelOf(const std::vector<char>& text, MeasureRule rule, int16_t emInc) {
    ModelText m;
    const uint32_t size = static_cast<uint32_t>(text.size());
    uint32_t start = 0;
    int32_t count = 0;
    for (uint32_t pos = 0; pos < size && m.starts.size() < kMarkupMaxLines; ++pos, ++count) {
        if (text[pos] != '\r' && count != 255) continue;
        m.starts.push_back(start < size ? start : size);
        const int32_t measure = Measure(text, start, pos, count, rule, emInc);
        if (measure > m.widest) m.widest = measure;
        start = pos + 2;
        count = 0;
    }
    return m;
}

void CheckLines(const std::vector<char>& text, const ModelText& model) {
    for (uint32_t i = 0; i <= g_markup.lineCount; ++i) {
        char line[kMarkupLineSize];
        std::memset(line, 0x7F, sizeof line);
        CopyMarkupLine(g_markup, static_cast<uint16_t>(i), line);
        size_t n = 0;
        if (i < model.starts.size()) {
            const uint32_t start = model.starts[i];
            while (n < 255 && start + n < text.size() && text[start + n] != '\r') ++n;
            FUZZ_CHECK(std::memcmp(line, text.data() + start, n) == 0,
                       "a copied line holds the line's bytes");
        }
        FUZZ_CHECK(line[n] == 0, "a copied line ends before its CR, at most 255 bytes, terminated");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider in(bytes, size);
    const MeasureRule rule = in.ConsumeBool() ? MeasureRule::Banner : MeasureRule::Help;
    const int16_t emInc = in.ConsumeIntegral<int16_t>();
    const int32_t base = in.ConsumeIntegralInRange(0, 20);
    const int32_t spread = in.ConsumeIntegralInRange(1, 16);
    for (int c = 0; c < 256; ++c) g_widths[c] = base + (c * 3) % spread;
    const std::vector<char> text = in.ConsumeRemainingBytes<char>();
    if (text.size() > 65535) return 0;  // a resource's size is 16 bits

    // Exactly the resource's bytes, with nothing behind them.
    char* block = new char[text.empty() ? 1 : text.size()];
    if (!text.empty()) std::memcpy(block, text.data(), text.size());
    pm::register_user_resource(RT_TEXT, kFuzzTextId, block, text.size());
    ReleaseMarkupText(g_markup);
    FUZZ_CHECK(LoadMarkupText(g_markup, kFuzzTextId, rule, g_widths, emInc) == 1,
               "a text that is there loads");
    const ModelText model = ModelOf(text, rule, emInc);
    FUZZ_CHECK(g_markup.size == text.size(), "the text keeps its size");
    FUZZ_CHECK(g_markup.lineCount == model.starts.size(), "the line count equals the model's");
    for (uint32_t i = 0; i < g_markup.lineCount; ++i)
        FUZZ_CHECK(g_markup.lineStarts[i] == g_markup.text + model.starts[i],
                   "each line start equals the model's");
    FUZZ_CHECK(g_markup.widest == model.widest, "the widest measure equals the model's");
    CheckLines(text, model);

    static MarkupText kept;
    kept = g_markup;
    FUZZ_CHECK(LoadMarkupText(g_markup, kFuzzTextId, rule, g_widths, emInc) == 1 &&
                   kept.text == g_markup.text && kept.lineCount == g_markup.lineCount &&
                   kept.widest == g_markup.widest &&
                   std::memcmp(kept.lineStarts, g_markup.lineStarts, sizeof kept.lineStarts) == 0,
               "a text already loaded stays as it is");
    ReleaseMarkupText(g_markup);
    FUZZ_CHECK(g_markup.text == nullptr && g_markup.lineCount == 0, "a released text is empty");
    pm::register_user_resource(RT_TEXT, kFuzzTextId, nullptr, 0);
    delete[] block;
    return 0;
}
