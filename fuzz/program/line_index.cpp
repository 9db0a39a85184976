// The loader's line split on any bytes: tab intervals 0-255, reads that bring fewer bytes than
// asked, files of 65,535 bytes and more. The line starts, the count, the widest line and the end
// mark must equal a model that follows the rule byte by byte; nothing else in the buffer or the
// table may change, and nothing outside them may be touched (both are allocated exactly).
//
// Input: the file's bytes, then (taken from the end) the tab interval, a byte of choices, and
// the sizes the choices ask for. A file larger than its bytes repeats them.
#include <cstring>
#include <vector>

#include "core/document.h"
#include "document/line_index.h"
#include "fuzz/support/fuzz_support.h"

namespace {

constexpr uint8_t kChoiceShortRead = 0x01;  // fewer bytes arrive than were asked for
constexpr uint8_t kChoiceLargeFile = 0x02;  // the file's size is given, not its bytes' count
constexpr uint8_t kChoiceBreakFill = 0x04;  // bytes that did not arrive hold line feeds
constexpr uint32_t kLargestFile = 0x30000;  // far enough past 65,535 to cover every size rule
constexpr LineEntry kUntouched = 0xA5A5A5A5u;

// The index as the rule gives it.
struct ModelIndex {
    std::vector<uint32_t> starts;  // each line's first byte
    uint32_t widest = 0;           // the widest-line estimate, tab room added, at most 255
    uint32_t endMark = 0;          // where the end mark stands
};

// A counter k starts at 0 and goes up by one per byte; a line ends on a line feed, on a ^Z, on
// the data's last byte, or where k equals the maximum length, and its end clears k before the
// common increment.
ModelIndex ModelOf(const std::vector<uint8_t>& data, uint32_t arrived, uint32_t dataSize,
                   uint32_t fileSize, uint16_t maxLength, uint8_t tabInterval) {
    ModelIndex model;
    uint32_t k = 0, lineStart = 0, p = 0, widest = 0;
    const uint32_t limit = arrived < dataSize ? arrived : dataSize;
    while (p < limit && model.starts.size() < kMaxLines) {
        const uint8_t b = data[p];
        if (b == 10 || b == 26 || p == dataSize - 1 || k == maxLength) {
            model.starts.push_back(lineStart);
            lineStart = p + 1;
            if (k > widest) widest = k;
            k = 0;
        }
        ++p;
        ++k;
    }
    if (fileSize >= 65535 && p > 0) --p;
    model.endMark = p;
    widest += 5u * tabInterval;
    model.widest = widest > 255 ? 255 : widest;
    return model;
}

// The file's first bytes as they stand in the buffer: the input repeated up to the data size.
std::vector<uint8_t> FileBytes(const std::vector<uint8_t>& input, uint32_t dataSize) {
    std::vector<uint8_t> data(dataSize, 'x');
    if (input.empty()) return data;
    for (uint32_t at = 0; at < dataSize; at += static_cast<uint32_t>(input.size())) {
        const size_t n = dataSize - at < input.size() ? dataSize - at : input.size();
        std::memcpy(data.data() + at, input.data(), n);
    }
    return data;
}

void CheckSizes(uint32_t fileSize, uint8_t tabInterval) {
    const uint32_t buffer = fileSize + 16 > 65535 ? 65535 : fileSize + 16;
    const uint32_t data = fileSize > 65535 ? 65535 : fileSize;
    FUZZ_CHECK(BufferSizeFor(fileSize) == buffer, "the buffer is the file's size + 16, at most 65,535");
    FUZZ_CHECK(DataSizeFor(fileSize) == data, "the data size is the file's size, at most 65,535");
    FUZZ_CHECK(MaxLineLength(tabInterval) == static_cast<uint16_t>(255 - 5 * tabInterval),
               "the longest line is 255 - 5 x tab interval in 16 bits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider in(bytes, size);
    const uint8_t tabInterval = in.ConsumeIntegral<uint8_t>();
    const uint8_t choices = in.ConsumeIntegral<uint8_t>();
    uint32_t fileSize = 0;
    if (choices & kChoiceLargeFile) fileSize = in.ConsumeIntegralInRange<uint32_t>(0, kLargestFile);
    const uint32_t askedArrival = in.ConsumeIntegral<uint32_t>();
    const std::vector<uint8_t> input = in.ConsumeRemainingBytes<uint8_t>();
    if (!(choices & kChoiceLargeFile)) fileSize = static_cast<uint32_t>(input.size());

    CheckSizes(fileSize, tabInterval);
    const uint32_t bufferSize = BufferSizeFor(fileSize);
    const uint32_t dataSize = DataSizeFor(fileSize);
    const uint32_t arrived = (choices & kChoiceShortRead) ? askedArrival % (dataSize + 1) : dataSize;
    const std::vector<uint8_t> data = FileBytes(input, dataSize);

    std::vector<uint8_t> before(bufferSize, (choices & kChoiceBreakFill) ? 10 : 0xCD);
    if (arrived > 0) std::memcpy(before.data(), data.data(), arrived);
    Document document{};
    document.buffer = new uint8_t[bufferSize];
    std::memcpy(document.buffer, before.data(), bufferSize);
    document.dataSize = dataSize;
    document.lineTable = new LineEntry[kLineTableEntries];
    for (uint32_t i = 0; i < kLineTableEntries; ++i) document.lineTable[i] = kUntouched;
    const uint16_t maxLength = MaxLineLength(tabInterval);

    IndexLines(document, arrived, fileSize, maxLength, tabInterval);

    const ModelIndex model = ModelOf(data, arrived, dataSize, fileSize, maxLength, tabInterval);
    const uint32_t count = document.lineCount;
    FUZZ_CHECK(count == model.starts.size(), "the line count equals the model's");
    for (uint32_t i = 0; i < count; ++i)
        FUZZ_CHECK(document.lineTable[i] == model.starts[i], "each line start equals the model's");
    FUZZ_CHECK(document.lineTable[count] == kLineSentinel, "the sentinel follows the last line");
    for (uint32_t i = count + 1; i < kLineTableEntries; ++i)
        FUZZ_CHECK(document.lineTable[i] == kUntouched, "nothing is written behind the sentinel");
    FUZZ_CHECK(document.widestLine == model.widest, "the widest line equals the model's");
    FUZZ_CHECK(document.endPosition == document.buffer + model.endMark,
               "the end position is where the model puts the end mark");
    FUZZ_CHECK(document.buffer[model.endMark] == kEndMark, "the end mark is a ^Z");
    before[model.endMark] = kEndMark;
    FUZZ_CHECK(std::memcmp(document.buffer, before.data(), bufferSize) == 0,
               "only the end mark changes the buffer");

    delete[] document.buffer;
    delete[] document.lineTable;
    return 0;
}
