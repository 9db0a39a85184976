// The display settings record. Its bytes are exactly the value stored in OS2.INI (application
// "Pagrel", key "Options"), so its offsets and widths are fixed and it is copied as raw bytes.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// DisplayMode flags, the word at offset 2. Readers test single bits: hex display means DM_HEX is
// set, text display means it is not.
inline constexpr uint16_t DM_ASCII = 0x0001;     // text display
inline constexpr uint16_t DM_SEVENBIT = 0x0002;  // bit 7 of text bytes cleared before display
inline constexpr uint16_t DM_HEX = 0x0004;       // hex dump display
inline constexpr uint16_t DM_SHOWCR = 0x0008;    // carriage returns shown in text display

inline constexpr size_t kOptionsSize = 50;  // bytes of the stored record
inline constexpr size_t kOptionsReserved = 40;

struct DisplayOptions {
    uint8_t tabInterval;   // distance between tab stops in space widths (0 to 30 from the dialog)
    uint8_t lineNumbers;   // 1: text rows start with their line number; 0: they do not
    uint16_t displayMode;  // DM_ flags
    uint16_t fontFace;     // index into the face table, 0 to 3
    uint16_t fontSize;     // index into the size table, 0 to 5
    uint16_t fontAttributes;             // 0x0001 italic, 0x0020 bold
    uint8_t reserved[kOptionsReserved];  // zero unless a stored record brought something else
};

// The record is read and written as its own bytes; 16-bit fields are stored little-endian, which
// is the byte order of every machine this program is built for.
static_assert(std::endian::native == std::endian::little, "the stored record is little-endian");
static_assert(std::is_trivially_copyable_v<DisplayOptions>);
static_assert(std::is_standard_layout_v<DisplayOptions>);
static_assert(sizeof(DisplayOptions) == kOptionsSize);
static_assert(offsetof(DisplayOptions, tabInterval) == 0);
static_assert(offsetof(DisplayOptions, lineNumbers) == 1);
static_assert(offsetof(DisplayOptions, displayMode) == 2);
static_assert(offsetof(DisplayOptions, fontFace) == 4);
static_assert(offsetof(DisplayOptions, fontSize) == 6);
static_assert(offsetof(DisplayOptions, fontAttributes) == 8);
static_assert(offsetof(DisplayOptions, reserved) == 10);

// The live record: what the display, the loader, the font code and the dialogs read and change.
extern DisplayOptions g_options;
// The saved copy: the record as OS2.INI holds it; changed only at first start and by Save.
extern DisplayOptions g_savedOptions;
// Both records zero, as before the settings are read at start-up.
void ResetSettings();

// Fills a record with the first-start settings: tab interval 8, no line numbers, text display,
// face 0, size index 2 (12 points), no attributes, reserved bytes zero.
void SetDefaultOptions(DisplayOptions& options);
