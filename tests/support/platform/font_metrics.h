// Font metrics compared field by field, for the font caches' tests and fuzz targets (a record's
// padding is never compared); the match number is left to the caller.
#pragma once
#include <cstring>

#include "platform/fonts/metrics.h"

inline bool SameMetricsButMatch(const pm::FontMetrics& a, const pm::FontMetrics& b) {
    return std::strcmp(a.family_name, b.family_name) == 0 &&
           std::strcmp(a.face_name, b.face_name) == 0 && a.max_ascender == b.max_ascender &&
           a.max_descender == b.max_descender && a.lowercase_ascent == b.lowercase_ascent &&
           a.internal_leading == b.internal_leading && a.external_leading == b.external_leading &&
           a.ave_char_width == b.ave_char_width && a.max_char_inc == b.max_char_inc &&
           a.em_inc == b.em_inc && a.em_height == b.em_height &&
           a.max_baseline_ext == b.max_baseline_ext &&
           a.x_device_res == b.x_device_res && a.y_device_res == b.y_device_res &&
           a.nominal_point_size == b.nominal_point_size &&
           a.selection_flags == b.selection_flags && a.definition_flags == b.definition_flags;
}
