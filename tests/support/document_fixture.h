// Builds the one Document from bytes held in memory, allocating and indexing as the loader does,
// so that the formatter, the conversions and the search can be tested without files.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr uint32_t kAllArrive = 0xFFFFFFFFu;

// Replaces g_document with a file of these bytes: a buffer of exactly size + 16 bytes (at most
// 65,535), the first 65,535 bytes of the file read into it (or only `arrived` of them, to model
// a short read), the line table filled, then shrunk to count x 4 + 16 bytes as the loader does.
// The allocations are exact, so the sanitizer catches any reading past them. The match is
// cleared and the path set to C:\TEST.TXT.
void LoadTestDocument(const std::vector<uint8_t>& file, uint8_t tabInterval = 8,
                      uint32_t arrived = kAllArrive);
void LoadTestDocument(std::string_view file, uint8_t tabInterval = 8,
                      uint32_t arrived = kAllArrive);

// count numbered lines, "line 0" to "line N" (or another stem before the number), each ended as
// asked: the text of a file whose lines are told apart by their numbers.
std::string NumberedLines(int count, const std::string& stem = "line ",
                          const std::string& ending = "\r\n");

// Releases the test document's memory and empties g_document, as at program start.
void ReleaseTestDocument();

// Sets the current match to `length` bytes from `offset`.
void SetTestMatch(uint16_t offset, uint16_t length);

// The line starts of g_document as offsets, without the sentinel.
std::vector<uint32_t> TestLineStarts();

// Fresh state for each test: default live options and no document; the document is released
// afterwards.
class DocumentTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};
