// For the program's targets: the line index of a document whose buffer the target has filled,
// built as the loader builds it, with the line table shrunk to what the loader keeps (count x 4 +
// 16 bytes) so that a read past it is caught.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/document.h"
#include "document/line_index.h"

inline void IndexAsTheLoaderDoes(Document* document, uint32_t arrived, uint32_t fileSize,
                                 uint8_t tabInterval) {
    LineEntry* full = new LineEntry[kLineTableEntries];
    document->lineTable = full;
    IndexLines(document, arrived, fileSize, MaxLineLength(tabInterval), tabInterval);
    document->lineTable = new LineEntry[document->lineCount + 4u];
    std::memcpy(document->lineTable, full, (document->lineCount + 1u) * sizeof(LineEntry));
    delete[] full;
}
