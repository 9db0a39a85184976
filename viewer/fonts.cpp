/*
 * Finds out which face and size pairs the device can draw and makes one of them the current font.
 * BuildFontCatalog records a match number for each pair it finds, and CreateCatalogFont refuses a
 * pair whose number is 0, so the catalogue has to be filled before ApplyFont can succeed.
 * ApplyFont keeps the logical font only while it measures; what lasts is the choice, metrics and
 * widths in the cache and the view's new extent.
 */
#include "viewer/fonts.h"

#include <cstring>

#include "platform/base/text.h"
#include "platform/kernel/kernel.h"
#include "platform/window/window.h"
#include "viewer/scroll.h"

const char* const kFaceNames[kFaceCount] = {"System Proportional", "Courier", "Helv", "Tms Rmn"};
const char* const kSizeLabels[kSizeCount] = {" 8", "10", "12", "14", "18", "24"};
// Runs parallel to kSizeLabels: index 2 is "12" there and 120 here, so both must change together.
const uint16_t kNominalSizes[kSizeCount] = {80, 100, 120, 140, 180, 240};

namespace {

// The old enumeration record was 208 bytes, and its buffer one memory block; a face with more
// fonts than fit is left out, as it always was.
constexpr uint32_t kOldRecordSize = 208;
// Any id but 0 would do, as 0 selects the default font.
constexpr int32_t kFontId = 1;

bool IsUsable(const pm::FontMetrics& m, int32_t resX, int32_t resY) {
    return m.x_device_res == static_cast<uint16_t>(resX) &&
           m.y_device_res == static_cast<uint16_t>(resY) && (m.definition_flags & 0x0001) == 0;
}

void CatalogueFace(pm::Ps ps, int face, FontCatalog& catalog) {
    // Without a buffer the call only reports how many fonts the face has.
    int32_t count = pm::gpi_query_fonts(ps, kFaceNames[face], nullptr, 0);
    if (count <= 0) return;
    int32_t resX = pm::gpi_font_resolution_x(ps);
    int32_t resY = pm::gpi_font_resolution_y(ps);
    // Lets through at most 315 fonts: 315 x 208 = 65520, while 316 x 208 = 65728.
    if (static_cast<uint64_t>(count) * kOldRecordSize >= 65536) return;
    uint64_t bytes = static_cast<uint64_t>(count) * sizeof(pm::FontMetrics);
    if (bytes > pm::kMaxBlock) return;
    auto* records = static_cast<pm::FontMetrics*>(pm::alloc_block(static_cast<uint32_t>(bytes)));
    if (!records) return;
    int32_t got = pm::gpi_query_fonts(ps, kFaceNames[face], records, count);
    for (int32_t i = 0; i < got && i < count; ++i) {
        if (!IsUsable(records[i], resX, resY)) continue;
        for (int j = 0; j < kSizeCount; ++j) {
            if (records[i].nominal_point_size == kNominalSizes[j]) {
                // A later usable record of the same size replaces an earlier one.
                catalog.match[face][j] = records[i].match;
                break;
            }
        }
    }
    pm::free_block(records);
}

}  // namespace

void BuildFontCatalog(pm::Ps ps, FontCatalog& catalog) {
    pm::gpi_set_char_set(ps, 0);
    for (int face = 0; face < kFaceCount; ++face) CatalogueFace(ps, face, catalog);
}

int32_t CreateCatalogFont(pm::Ps ps, const FontCatalog& catalog, int32_t id, uint16_t face,
                          uint16_t size, uint16_t attributes) {
    // The range tests come before the lookup, so kNoChosenSize (6) fails here instead of indexing
    // past the six sizes.
    if (face >= kFaceCount || size >= kSizeCount || catalog.match[face][size] == 0) return 0;
    pm::FontRequest request;
    request.selection = attributes;
    request.match = catalog.match[face][size];
    pm::copy_text(request.face_name, kFaceNames[face]);
    return pm::gpi_create_logical_font(ps, id, request);
}

void RefreshFontMetrics(pm::Ps ps, FontMetricsCache& font) {
    pm::FontMetrics m;
    pm::gpi_query_font_metrics(ps, &m);
    font.aveCharWidth = static_cast<int16_t>(m.ave_char_width);
    font.emInc = static_cast<int16_t>(m.em_inc);
    font.lineHeight = static_cast<int16_t>(m.max_baseline_ext);
    font.maxDescender = static_cast<int16_t>(m.max_descender);
    pm::gpi_query_width_table(ps, 0, 256, font.widths);
}

int ApplyFont(pm::Hwnd window, uint16_t face, uint16_t size, uint16_t attributes,
              const FontCatalog& catalog, FontMetricsCache& font, ScrollState& view,
              const Document& document, const DisplayOptions& options) {
    pm::Ps ps = pm::get_ps(window);
    // A substituted default font (1) counts as failure too; the cache is still untouched at this
    // point, so the old font stays current.
    if (CreateCatalogFont(ps, catalog, kFontId, face, size, attributes) != 2) {
        pm::gpi_delete_set_id(ps, kFontId);
        pm::release_ps(ps);
        return 0;
    }
    font.face = face;
    font.size = size;
    font.attributes = attributes;
    font.fontId = kFontId;
    // RefreshFontMetrics measures whatever font is selected, and the extent needs the new metrics,
    // so these three steps keep this order.
    pm::gpi_set_char_set(ps, kFontId);
    RefreshFontMetrics(ps, font);
    SetViewExtentForDisplay(view, font, document, options, false);
    // The font is deselected first, since an id in use cannot be deleted.
    pm::gpi_set_char_set(ps, 0);
    pm::gpi_delete_set_id(ps, kFontId);
    pm::release_ps(ps);
    return 1;
}

// Size index 2, face 1 and bold give "12 pt Courier Bold"; an index out of range falls back to the
// first entry.
void DescribeFont(char* buffer, size_t n, const FontMetricsCache& font) {
    // Each piece adds at most what the bound leaves, so the buffer holds at most n characters.
    pm::copy_text(buffer, n + 1, kSizeLabels[font.size < kSizeCount ? font.size : 0]);
    pm::append_text(buffer, n + 1, " pt ");
    pm::append_text(buffer, n + 1, kFaceNames[font.face < kFaceCount ? font.face : 0]);
    if (font.attributes & kAttrBold) pm::append_text(buffer, n + 1, " Bold");
    if (font.attributes & kAttrItalic) pm::append_text(buffer, n + 1, " Italic");
}
