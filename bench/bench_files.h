// Files the benchmarks work on, made the same way on every run.
#pragma once
#include <cstdint>
#include <vector>

// Words of 1 to 10 letters in lines of 55 to 85 bytes (about 70) that end with lineEnd ("\n" or
// "\r\n"), 65,535 bytes in all; seed picks one of many such files.
std::vector<uint8_t> ProseFile(uint32_t seed, const char* lineEnd);
