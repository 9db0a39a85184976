// The profile on any text: values written and read back through the platform's calls, integers,
// and the settings record read at start-up. Every value must come back as it was written, with
// any bytes; a write must keep every other key's value and every line it does not replace; the
// lines it adds hold no line break of the value; names the profile cannot hold are refused with
// the file unchanged; and the settings record is either the one stored or the defaults, which
// are then stored.
//
// Input: the profile's text at the front; from the end, one step after another (the names and
// values of writes are strings taken from the front, after the text).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/settings_store.h"
#include "core/settings.h"
#include "fuzz/support/fuzz_support.h"
#include "platform/profile/profile.h"

namespace {

constexpr const char* kApps[] = {"Pagrel", "PM_ControlPanel", "A", "x y", "hex:"};
constexpr const char* kKeys[] = {"Options", "LogoDisplayTime", "K", "k 2", "Options "};
constexpr int kMostSteps = 12;

std::string g_path;  // the profile file

// What a read of app/key gives: the value, or nothing.
struct Read {
    bool found = false;
    std::string value;
    bool operator==(const Read&) const = default;
};

// Reads into a buffer of exactly the value's size, so that a copy past it is caught; a buffer
// one byte short must be refused with the size that is needed.
Read ReadValue(const std::string& app, const std::string& key) {
    uint32_t size = 0;
    Read r;
    if (pm::profile_read(app.c_str(), key.c_str(), nullptr, &size)) {
        r.found = true;
        return r;
    }
    if (size == 0) return r;  // absent
    std::vector<char> exact(size);
    uint32_t room = size;
    FUZZ_CHECK(pm::profile_read(app.c_str(), key.c_str(), exact.data(), &room) && room == size,
               "a value is read into a buffer of its size");
    uint32_t shortRoom = size - 1;
    std::vector<char> small(shortRoom);
    FUZZ_CHECK(!pm::profile_read(app.c_str(), key.c_str(), small.data(), &shortRoom) &&
                   shortRoom == size,
               "a buffer too small is refused with the size needed");
    r.found = true;
    r.value.assign(exact.begin(), exact.end());
    return r;
}

// The names every step looks at, before and after, and those of the step itself.
std::vector<std::pair<std::string, std::string>> Probes() {
    std::vector<std::pair<std::string, std::string>> probes;
    for (const char* app : kApps)
        for (const char* key : kKeys) probes.emplace_back(app, key);
    return probes;
}

std::vector<Read> ReadAll(const std::vector<std::pair<std::string, std::string>>& probes) {
    std::vector<Read> reads;
    for (const auto& [app, key] : probes) reads.push_back(ReadValue(app, key));
    return reads;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        lines.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    return lines;
}

// Whether the old lines, leaving out at most one (the line a write replaces), appear in the new
// lines in their order: matched greedily from the front and from the back, the old lines before
// the one left out and those after it must not overlap.
bool KeptButOne(const std::vector<std::string>& old, const std::vector<std::string>& now) {
    const size_t n = old.size();
    const long kNever = static_cast<long>(now.size()) + 1;
    std::vector<long> front(n + 1, kNever), back(n + 1, -1);
    front[0] = 0;  // front[i]: where matching may go on once old[0..i) are matched
    for (size_t i = 0; i < n && front[i] != kNever; ++i) {
        long at = front[i];
        while (at < static_cast<long>(now.size()) && now[at] != old[i]) ++at;
        front[i + 1] = at < static_cast<long>(now.size()) ? at + 1 : kNever;
    }
    if (front[n] != kNever) return true;
    back[n] = static_cast<long>(now.size());  // back[j]: old[j..n) match before this line
    for (size_t j = n; j-- > 0 && back[j + 1] >= 0;) {
        long at = back[j + 1] - 1;
        while (at >= 0 && now[at] != old[j]) --at;
        back[j] = at;
    }
    for (size_t j = 0; j < n; ++j)
        if (front[j] != kNever && back[j + 1] >= 0 && front[j] <= back[j + 1]) return true;
    return false;
}

// Every old line but the one a write replaces is kept in its place; the lines added are few,
// hold no line break of the value, and are blank, the header or the key's line.
void CheckLinesKept(const std::string& before, const std::string& after, const std::string& app,
                    const std::string& key) {
    std::vector<std::string> old = Lines(before);
    const std::vector<std::string> now = Lines(after);
    // A last line without a line end gets a DOS one when a line comes after it in a DOS file.
    if (!before.empty() && before.back() != '\n' && after.compare(0, before.size(), before) == 0 &&
        after.compare(before.size(), 2, "\r\n") == 0)
        old.back() += '\r';
    FUZZ_CHECK(KeptButOne(old, now), "no line that a write does not replace is lost");
    FUZZ_CHECK(now.size() <= old.size() + 3, "a write adds at most a blank line, a header and its key");
    std::vector<std::string> remaining = old;
    for (const std::string& line : now) {
        auto same = std::find(remaining.begin(), remaining.end(), line);
        if (same != remaining.end()) {
            remaining.erase(same);
            continue;
        }
        // A line added to a DOS file ends the DOS way.
        std::string body = line;
        if (!body.empty() && body.back() == '\r') body.pop_back();
        FUZZ_CHECK(body.find('\r') == std::string::npos, "a value written holds no line break");
        const bool blank = body.find_first_not_of(" \t") == std::string::npos;
        const bool header = body == "[" + app + "]";
        FUZZ_CHECK(blank || header || body.compare(0, key.size(), key) == 0,
                   "a line added is blank, the header or the key's line");
    }
}

void CheckWrite(const std::string& app, const std::string& key, const std::string& value) {
    const auto probes = Probes();
    const std::vector<Read> before = ReadAll(probes);
    const std::string text = FuzzReadFile(g_path);
    const bool written =
        pm::profile_write(app.c_str(), key.c_str(), value.data(),
                          static_cast<uint32_t>(value.size())) == pm::ProfileStatus::kWritten;
    const bool nameless = app.find('\0') != std::string::npos || key.find('\0') != std::string::npos;
    if (!written || nameless) {
        // A name cut short by a NUL is another name; only the file's integrity is checked then.
        if (!written) FUZZ_CHECK(FuzzReadFile(g_path) == text, "a refused write changes nothing");
        return;
    }
    FUZZ_CHECK_SEEN(ReadValue(app, key) == (Read{true, value}), "a value comes back as written",
                    FuzzShow(value).c_str());
    const std::vector<Read> after = ReadAll(probes);
    for (size_t i = 0; i < probes.size(); ++i)
        if (probes[i].first != app || probes[i].second != key)
            FUZZ_CHECK(after[i] == before[i], "a write keeps every other key's value");
    CheckLinesKept(text, FuzzReadFile(g_path), app, key);
}

void CheckInteger(const std::string& app, const std::string& key, int32_t value) {
    if (pm::profile_write_int(app.c_str(), key.c_str(), value) != pm::ProfileStatus::kWritten)
        return;
    FUZZ_CHECK(pm::profile_read_int(app.c_str(), key.c_str(), value ^ 1) == value,
               "an integer comes back as written");
}

// The record stored, when it is one; else the defaults, which are then what the profile holds.
void CheckSettingsRecord() {
    const Read stored = ReadValue("Pagrel", "Options");
    const std::string text = FuzzReadFile(g_path);
    std::memset(&g_options, 0x5A, sizeof g_options);
    std::memset(&g_savedOptions, 0xA5, sizeof g_savedOptions);
    ReadSettingsRecord("Pagrel", "Options");
    const std::string live(reinterpret_cast<const char*>(&g_options), kOptionsSize);
    const std::string saved(reinterpret_cast<const char*>(&g_savedOptions), kOptionsSize);
    FUZZ_CHECK(live == saved, "the live record starts as the saved one");
    if (stored.found && stored.value.size() == kOptionsSize) {
        FUZZ_CHECK(live == stored.value, "a stored record is the one read");
        FUZZ_CHECK(FuzzReadFile(g_path) == text, "reading a stored record changes nothing");
        return;
    }
    DisplayOptions defaults;
    SetDefaultOptions(defaults);
    FUZZ_CHECK(std::memcmp(&g_options, &defaults, kOptionsSize) == 0,
               "without a stored record the defaults are used");
    FUZZ_CHECK(ReadValue("Pagrel", "Options") == (Read{true, live}), "the defaults are stored");
}

std::string Name(FuzzedDataProvider& in, const char* const* table, size_t count) {
    const size_t pick = in.ConsumeIntegralInRange<size_t>(0, count);
    if (pick < count) return table[pick];
    return in.ConsumeRandomLengthString(20);  // any name, the profile may refuse it
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_path = FuzzScratchDirectory() + "/OS2.INI";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider in(bytes, size);
    const uint32_t textBytes = in.ConsumeIntegral<uint16_t>();
    FuzzWriteFile(g_path, in.ConsumeBytesAsString(textBytes));
    pm::profile_use_file(g_path.c_str());
    for (int step = 0; step < kMostSteps && in.remaining_bytes() > 0; ++step) {
        const int kind = in.ConsumeIntegralInRange(0, 3);
        const std::string app = Name(in, kApps, std::size(kApps));
        const std::string key = Name(in, kKeys, std::size(kKeys));
        switch (kind) {
        case 0:
        case 1: CheckWrite(app, key, in.ConsumeRandomLengthString(80)); break;
        case 2: CheckInteger(app, key, in.ConsumeIntegral<int32_t>()); break;
        default: CheckSettingsRecord(); break;
        }
    }
    return 0;
}
