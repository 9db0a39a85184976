// Marked-up texts: the help text and the banner text, resources of their own type split into
// lines whose first byte is a code (T title, S subject, TAB description, K key row, C centred,
// B blank or gap, L ordinary line), and measured for the windows that show them.
#pragma once
#include <cstdint>

inline constexpr int kMarkupMaxLines = 2048;   // lines beyond these are not recorded
inline constexpr int kMarkupLineSize = 256;    // a copied line with its NUL
inline constexpr uint16_t kMarkupLineLimit = 255;   // counted bytes at which a line is cut

inline constexpr char kCodeTitle = 'T';
inline constexpr char kCodeSubject = 'S';
inline constexpr char kCodeDescription = '\t';
inline constexpr char kCodeKey = 'K';
inline constexpr char kCodeCentred = 'C';
inline constexpr char kCodeBlank = 'B';
inline constexpr char kCodeLine = 'L';

// One loaded text; empty (no text, no lines) until it is loaded.
struct MarkupText {
    const char* text;                         // the resource's first byte; read-only; null when empty
    uint16_t size;                            // bytes of the resource
    const char* lineStarts[kMarkupMaxLines];  // each line's code byte
    uint16_t lineCount;                       // lines recorded, 0 to 2,048
    int32_t widest;                           // largest line measure, pixels
};

// How a line is measured: the help window's way (key rows measured from their description
// column) or the banner's.
enum class MeasureRule : uint8_t { Help, Banner };

// Loads resource id of the text type into an empty instance and measures its lines with widths
// (and, for the help rule, the em increment of the key rows' column). An instance that already
// holds a text is left as it is. Returns 1; 0 only when the resource is missing.
int LoadMarkupText(MarkupText& markup, uint16_t id, MeasureRule rule, const int32_t* widths,
                   int16_t emInc);
// Copies line i without its CR, at most 255 bytes and never past the text's end, NUL-terminated.
// A line the instance does not have gives an empty string.
void CopyMarkupLine(const MarkupText& markup, uint16_t i, char (&buffer)[kMarkupLineSize]);
// Lets the text go: the instance is empty again and its next load starts afresh.
void ReleaseMarkupText(MarkupText& markup);
