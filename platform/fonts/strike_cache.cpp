#include "platform/fonts/strike_cache.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/fonts/file_stamp.h"
#include "platform/fonts/whole_file.h"

namespace pm {
namespace {

// The first bytes of the file, a line of text so that a person looking into the folder can
// tell what it is; another version of the layout has another.
constexpr std::string_view kMagic = "pagrel strike 1\n";
constexpr size_t kLargestFile = 8u << 20;
constexpr size_t kLongestPath = 4096;

// The bytes of the file as they are being written. Numbers are kept as the machine holds
// them: only the program that wrote a file reads it (its stamp is in the file).
struct Out {
    std::vector<uint8_t> bytes;  // written so far

    void put_bytes(const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    template <typename T>
    void put(T value) {
        static_assert(std::is_integral_v<T>);
        put_bytes(&value, sizeof value);
    }
    void put_text(std::string_view text) {
        put(static_cast<uint32_t>(text.size()));
        put_bytes(text.data(), text.size());
    }
};

// The bytes of a file being read; once a read runs past the end, every later one fails too.
struct In {
    const uint8_t* at;  // the next byte
    size_t left;        // bytes from there to the end
    bool ok = true;     // nothing has run past the end

    bool get_bytes(void* out, size_t size) {
        if (!ok || left < size) {
            ok = false;
            return false;
        }
        if (size == 0) return true;  // an empty array has no storage to copy into
        std::memcpy(out, at, size);
        at += size;
        left -= size;
        return true;
    }
    template <typename T>
    T get() {
        static_assert(std::is_integral_v<T>);
        T value{};
        if (!get_bytes(&value, sizeof value)) return T{};
        return value;
    }
    std::string_view get_text() {
        uint32_t size = get<uint32_t>();
        if (!ok || size > left || size > kLongestPath) {
            ok = false;
            return {};
        }
        std::string_view text(reinterpret_cast<const char*>(at), size);
        at += size;
        left -= size;
        return text;
    }
};

void put_stamp(Out& out, const Stamp& s) {
    out.put(static_cast<uint8_t>(s.present));
    out.put(s.inode);
    out.put(s.size);
    out.put(static_cast<int64_t>(s.modified.tv_sec));
    out.put(static_cast<int64_t>(s.modified.tv_nsec));
    out.put(static_cast<int64_t>(s.changed.tv_sec));
    out.put(static_cast<int64_t>(s.changed.tv_nsec));
}

Stamp get_stamp(In& in) {
    Stamp s;
    s.present = in.get<uint8_t>() != 0;
    s.inode = in.get<uint64_t>();
    s.size = in.get<uint64_t>();
    s.modified.tv_sec = static_cast<time_t>(in.get<int64_t>());
    s.modified.tv_nsec = static_cast<long>(in.get<int64_t>());
    s.changed.tv_sec = static_cast<time_t>(in.get<int64_t>());
    s.changed.tv_nsec = static_cast<long>(in.get<int64_t>());
    return s;
}

// What the strike was made of, in the order the file holds it.
void put_origin(Out& out, const std::string& program, const StrikeSource& source) {
    out.put_text(program);
    put_stamp(out, program_stamp());
    out.put_text(source.file);
    put_stamp(out, stamp_of(source.file.c_str()));
    out.put(static_cast<uint8_t>(source.kind));
    out.put(source.decipoints);
    out.put(static_cast<uint8_t>(source.sim.bold));
    out.put(static_cast<uint8_t>(source.sim.italic));
}

// Whether the file was made of this source by this program, and neither has changed since.
bool origin_holds(In& in, const StrikeSource& source) {
    const std::string& program = program_path();
    std::string_view recorded = in.get_text();
    if (!in.ok || program.empty() || recorded != program ||
        !same_stamp(get_stamp(in), program_stamp()))
        return false;
    recorded = in.get_text();
    if (!in.ok || recorded != source.file ||
        !same_stamp(get_stamp(in), stamp_of(source.file.c_str())))
        return false;
    return in.get<uint8_t>() == static_cast<uint8_t>(source.kind) &&
           in.get<uint16_t>() == source.decipoints &&
           in.get<uint8_t>() == static_cast<uint8_t>(source.sim.bold) &&
           in.get<uint8_t>() == static_cast<uint8_t>(source.sim.italic) && in.ok;
}

// The metrics' numbers, in the order the file holds them.
struct MetricFields {
    int32_t* ints[11];
    uint16_t* shorts[5];
};

MetricFields fields_of(FontMetrics& m) {
    return {{&m.max_ascender, &m.max_descender, &m.lowercase_ascent, &m.internal_leading,
             &m.external_leading, &m.ave_char_width, &m.max_char_inc, &m.em_inc, &m.em_height,
             &m.max_baseline_ext, &m.match},
            {&m.x_device_res, &m.y_device_res, &m.nominal_point_size, &m.selection_flags,
             &m.definition_flags}};
}

void put_metrics(Out& out, FontMetrics m) {
    out.put_bytes(m.family_name, sizeof m.family_name);
    out.put_bytes(m.face_name, sizeof m.face_name);
    MetricFields f = fields_of(m);
    for (int32_t* v : f.ints) out.put(*v);
    for (uint16_t* v : f.shorts) out.put(*v);
}

void get_metrics(In& in, FontMetrics* m) {
    in.get_bytes(m->family_name, sizeof m->family_name);
    in.get_bytes(m->face_name, sizeof m->face_name);
    m->family_name[sizeof m->family_name - 1] = '\0';
    m->face_name[sizeof m->face_name - 1] = '\0';
    MetricFields f = fields_of(*m);
    for (int32_t* v : f.ints) *v = in.get<int32_t>();
    for (uint16_t* v : f.shorts) *v = in.get<uint16_t>();
}

void put_glyph(Out& out, const Glyph& g) {
    out.put(g.left);
    out.put(g.bottom);
    out.put(g.width);
    out.put(g.height);
    out.put(g.offset);
    out.put(static_cast<uint8_t>(g.solid));
    out.put(g.bits);
}

Glyph get_glyph(In& in) {
    Glyph g;
    g.left = in.get<int16_t>();
    g.bottom = in.get<int16_t>();
    g.width = in.get<uint16_t>();
    g.height = in.get<uint16_t>();
    g.offset = in.get<uint32_t>();
    g.solid = in.get<uint8_t>() != 0;
    g.bits = in.get<uint32_t>();
    return g;
}

// Whether a glyph read back lies inside the strike's coverage and rows, as drawing takes it.
bool glyph_fits(const Glyph& g, const Strike& strike) {
    const uint64_t area = uint64_t{g.width} * g.height;
    if (area == 0) return !g.solid;
    if (uint64_t{g.offset} + area > strike.coverage.size()) return false;
    return !g.solid || (g.width <= 32 && uint64_t{g.bits} + g.height <= strike.row_bits.size());
}

template <typename T>
bool get_array(In& in, std::vector<T>* out) {
    uint32_t count = in.get<uint32_t>();
    if (!in.ok || count > in.left / sizeof(T)) return false;
    out->resize(count);
    return in.get_bytes(out->data(), count * sizeof(T));
}

template <typename T>
void put_array(Out& out, const std::vector<T>& items) {
    out.put(static_cast<uint32_t>(items.size()));
    out.put_bytes(items.data(), items.size() * sizeof(T));
}

std::shared_ptr<Strike> get_strike(In& in) {
    auto strike = std::make_shared<Strike>();
    get_metrics(in, &strike->metrics);
    for (int32_t& w : strike->widths) w = in.get<int32_t>();
    for (Glyph& g : strike->glyphs) g = get_glyph(in);
    if (!get_array(in, &strike->coverage) || !get_array(in, &strike->row_bits) || in.left != 0)
        return nullptr;
    for (const Glyph& g : strike->glyphs)
        if (!glyph_fits(g, *strike)) return nullptr;
    return strike;
}

// FNV-1a, 64 bits: the file name only has to tell strikes apart; the file itself says which
// strike it holds.
uint64_t hash_of(std::string_view text, uint64_t h = 14695981039346656037ull) {
    for (char c : text) {
        h ^= static_cast<uint8_t>(c);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

std::string strike_cache_path(const std::string& list_path, const StrikeSource& source) {
    const size_t slash = list_path.rfind('/');
    if (slash == std::string::npos) return {};
    const char key[] = {static_cast<char>(source.kind), static_cast<char>(source.decipoints >> 8),
                        static_cast<char>(source.decipoints & 0xFF),
                        static_cast<char>(source.sim.bold), static_cast<char>(source.sim.italic)};
    uint64_t h = hash_of(std::string_view(key, sizeof key), hash_of(source.file));
    std::string name(16, '0');
    constexpr char kDigits[] = "0123456789abcdef";
    for (int i = 15; i >= 0; --i, h >>= 4) name[static_cast<size_t>(i)] = kDigits[h & 15];
    return list_path.substr(0, slash + 1) + "strikes/" + name;
}

std::vector<uint8_t> encode_strike(const StrikeSource& source, const Strike& strike) {
    const std::string& program = program_path();
    if (program.empty() || program.size() > kLongestPath || source.file.size() > kLongestPath)
        return {};
    Out out;
    out.put_bytes(kMagic.data(), kMagic.size());
    put_origin(out, program, source);
    put_metrics(out, strike.metrics);
    for (int32_t w : strike.widths) out.put(w);
    for (const Glyph& g : strike.glyphs) put_glyph(out, g);
    put_array(out, strike.coverage);
    put_array(out, strike.row_bits);
    if (out.bytes.size() > kLargestFile) return {};  // it would not be read back
    return std::move(out.bytes);
}

std::shared_ptr<Strike> decode_strike(const uint8_t* bytes, size_t size,
                                      const StrikeSource& source) {
    if (size < kMagic.size() || std::memcmp(bytes, kMagic.data(), kMagic.size()) != 0)
        return nullptr;
    In in{bytes + kMagic.size(), size - kMagic.size()};
    if (!origin_holds(in, source)) return nullptr;
    return get_strike(in);
}

std::shared_ptr<Strike> read_cached_strike(const std::string& path, const StrikeSource& source) {
    std::vector<uint8_t> bytes;
    if (path.empty() || !read_whole_file(path, kLargestFile, &bytes)) return nullptr;
    return decode_strike(bytes.data(), bytes.size(), source);
}

void write_cached_strike(const std::string& path, const StrikeSource& source,
                         const Strike& strike) {
    if (path.empty()) return;
    const std::vector<uint8_t> bytes = encode_strike(source, strike);
    if (!bytes.empty()) write_whole_file(path, bytes.data(), bytes.size());
}

}  // namespace pm
