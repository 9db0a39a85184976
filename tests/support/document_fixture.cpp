/*
 * Lays the given bytes out in g_document, indexes their lines and cuts the line table to size.
 * Each load frees the previous document first, so buffer and lineTable belong to g_document until
 * the next release. The match setter and the line reader work on whatever was loaded last, and the
 * fixture puts a release and a state reset before and after each test.
 */
#include "tests/support/document_fixture.h"

#include <cstring>

#include "app/program_state.h"
#include "core/document.h"
#include "core/settings.h"
#include "document/line_index.h"
#include "platform/base/text.h"

std::string NumberedLines(int count, const std::string& stem, const std::string& ending) {
    std::string text;
    for (int i = 0; i < count; ++i) text += stem + std::to_string(i) + ending;
    return text;
}

void ReleaseTestDocument() {
    delete[] g_document.buffer;
    delete[] g_document.lineTable;
    // Replaces the freed pointers too, so that a second release does not free them again.
    g_document = Document{};
}

void LoadTestDocument(const std::vector<uint8_t>& file, uint8_t tabInterval, uint32_t arrived) {
    ReleaseTestDocument();
    const uint32_t fileSize = static_cast<uint32_t>(file.size());
    const uint32_t bufferSize = BufferSizeFor(fileSize);
    const uint32_t dataSize = DataSizeFor(fileSize);
    // For a 100-byte file, arrived = 10 copies 10 bytes and leaves the rest at 0xCD; the default
    // arrived copies the full dataSize.
    const uint32_t read = arrived < dataSize ? arrived : dataSize;

    Document& document = g_document;
    pm::copy_text(document.path, "C:\\TEST.TXT");
    document.buffer = new uint8_t[bufferSize];
    std::memset(document.buffer, 0xCD, bufferSize);  // what a fresh block might hold
    // An empty vector may give a null data(), which memcpy must not receive even for zero bytes.
    if (read > 0) std::memcpy(document.buffer, file.data(), read);
    document.dataSize = dataSize;
    document.matchPosition = nullptr;
    document.matchLength = 0;

    LineEntry* full = new LineEntry[kLineTableEntries];
    document.lineTable = full;
    IndexLines(document, read, fileSize, MaxLineLength(tabInterval), tabInterval);

    // Shrink to what the count needs (count x 4 + 16 bytes), so readers past it are caught.
    const uint32_t kept = document.lineCount + 4u;
    document.lineTable = new LineEntry[kept];
    // The extra entry copied is the sentinel: with 3 lines the new table has 7 entries, of which 4
    // are filled.
    std::memcpy(document.lineTable, full, (document.lineCount + 1u) * sizeof(LineEntry));
    delete[] full;
}

void LoadTestDocument(std::string_view file, uint8_t tabInterval, uint32_t arrived) {
    LoadTestDocument(std::vector<uint8_t>(file.begin(), file.end()), tabInterval, arrived);
}

void SetTestMatch(uint16_t offset, uint16_t length) {
    // Needs a loaded document, since the match points into its buffer and ends with it.
    g_document.matchPosition = g_document.buffer + offset;
    g_document.matchLength = length;
}

std::vector<uint32_t> TestLineStarts() {
    return std::vector<uint32_t>(g_document.lineTable, g_document.lineTable + g_document.lineCount);
}

void DocumentTest::SetUp() {
    ReleaseTestDocument();
    ResetProgramState();
    SetDefaultOptions(g_options);
    SetDefaultOptions(g_savedOptions);
}

void DocumentTest::TearDown() {
    ReleaseTestDocument();
    ResetProgramState();
}
