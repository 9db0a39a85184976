// Files where the phrase's every character stands on every line, for the search's tests: runs
// of a letter ended by another (a^k b, of one length or of any), lines shorter and longer than
// the phrase, every kind of line break, now and then a space, a letter in the other case, a ^Z
// or a NUL; and phrases made to nearly match them.
#pragma once
#include <cstdint>
#include <random>
#include <string>

struct RunText {
    std::mt19937 random;
    explicit RunText(uint32_t seed) : random(seed) {}
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(random() % n); }

    // Lines of a^k b (or of a, or of ab) up to 80 bytes, now and then another byte in them.
    std::string File(uint32_t size) {
        static const char* const kBreaks[] = {"\r\n", "\r\n", "\n",      "\r",
                                              "\n\r", "\r\r", "\r\n\r\n"};
        const uint32_t run = 1 + Below(40);
        const bool varying = Below(3) == 0;
        std::string file;
        while (file.size() < size) {
            const uint32_t width = varying ? 1 + Below(80) : run + 1;
            for (uint32_t i = 0; i < width && file.size() < size; ++i) {
                char c = (i + 1) % (run + 1) == 0 ? 'b' : 'a';
                const uint32_t roll = Below(300);
                if (roll < 4)
                    c = ' ';
                else if (roll == 4)
                    c = static_cast<char>(c - 32);
                else if (roll == 5 && Below(6) == 0)
                    c = '\x1A';
                else if (roll == 6 && Below(6) == 0)
                    c = '\0';
                file += c;
            }
            file += kBreaks[Below(7)];
        }
        file.resize(size);
        return file;
    }

    // a^n b a^m (longer than a window now and then), or a piece of the file with its breaks
    // kept, turned into spaces or left out, now and then with a space before or after.
    std::string Phrase(const std::string& file) {
        std::string phrase;
        if (file.empty() || Below(3) == 0) {
            phrase =
                std::string(Below(Below(4) == 0 ? 70 : 35), 'a') + "b" + std::string(Below(6), 'a');
        } else {
            const uint32_t from = Below(static_cast<uint32_t>(file.size()));
            const uint32_t length = 8 + Below(Below(4) == 0 ? 90 : 40);
            for (uint32_t i = from; i < file.size() && phrase.size() < length; ++i) {
                char b = file[i];
                if (b == '\0') break;
                if ((b == '\r' || b == '\n') && Below(5) != 0) {
                    if (Below(2) == 0) continue;
                    b = ' ';
                }
                phrase += b;
            }
        }
        if (Below(6) == 0) phrase += ' ';
        if (Below(12) == 0) phrase = ' ' + phrase;
        if (phrase.size() > 255) phrase.resize(255);
        return phrase;
    }
};
