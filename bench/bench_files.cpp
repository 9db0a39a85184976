/*
 * Builds repeatable pseudo-random prose: the same seed draws the same word lengths, letters and
 * wrap widths.
 */
#include "bench/bench_files.h"

#include <cstring>

std::vector<uint8_t> ProseFile(uint32_t seed, const char* lineEnd) {
    std::vector<uint8_t> file;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    const size_t endLength = std::strlen(lineEnd);
    size_t lineLength = 0;
    size_t wrapAt = 55 + next(31);
    while (file.size() < 65535) {
        const size_t word = 1 + next(10);
        // A word that does not fit is dropped, and a new length is drawn for the next line.
        if (lineLength + word + 1 > wrapAt) {
            file.insert(file.end(), lineEnd, lineEnd + endLength);
            lineLength = 0;
            wrapAt = 55 + next(31);
            continue;
        }
        if (lineLength > 0) {
            file.push_back(' ');
            ++lineLength;
        }
        for (size_t i = 0; i < word; ++i) file.push_back(static_cast<uint8_t>('a' + next(26)));
        lineLength += word;
    }
    // The last word can overshoot by up to 10 bytes.
    file.resize(65535);
    return file;
}
