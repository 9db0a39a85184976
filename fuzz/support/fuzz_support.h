// What every fuzz target shares: a failed property ends the run as a crash, so that libFuzzer
// keeps the input, and a scratch directory for the targets that need files.
#pragma once
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Prints the property that failed, where, and what was seen, then aborts.
[[noreturn]] void FuzzFailed(const char* property, const char* file, int line, const char* seen);

#define FUZZ_CHECK(condition, property)                                   \
    do {                                                                  \
        if (!(condition)) FuzzFailed(property, __FILE__, __LINE__, "");   \
    } while (0)
#define FUZZ_CHECK_SEEN(condition, property, seen)                         \
    do {                                                                   \
        if (!(condition)) FuzzFailed(property, __FILE__, __LINE__, seen);  \
    } while (0)

// A fresh directory for this process, in memory (/dev/shm) where the host has it, else below
// $TMPDIR or /tmp; removed with everything in it when the process ends normally.
const std::string& FuzzScratchDirectory();

// Removes everything below dir, leaving dir itself.
void FuzzEmptyDirectory(const std::string& dir);

// Writes bytes to a host file; false when it cannot.
bool FuzzWriteFile(const std::string& path, const std::string& bytes);
// The bytes of a host file; empty when it cannot be read.
std::string FuzzReadFile(const std::string& path);

// Text of the bytes for a report: printable ASCII as it is, everything else as \xHH.
std::string FuzzShow(const std::string& bytes);
