// For the program's targets: a document built as the loader builds it. The buffer has exactly
// the loader's size and is poisoned, and the line table is shrunk to what the loader keeps
// (count x 4 + 16 bytes), so that a read past either is caught.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/document.h"
#include "document/line_index.h"

// Empties the document and gives it the buffer and data size of a file of fileSize bytes; the
// target then fills the bytes that arrived. Returns the data size.
inline uint32_t StartDocument(Document* document, uint32_t fileSize) {
    const uint32_t bufferSize = BufferSizeFor(fileSize);
    *document = Document{};
    document->buffer = new uint8_t[bufferSize];
    std::memset(document->buffer, 0xCD, bufferSize);
    document->dataSize = DataSizeFor(fileSize);
    return document->dataSize;
}

// The line index of the bytes that arrived in the buffer.
inline void IndexAsTheLoaderDoes(Document* document, uint32_t arrived, uint32_t fileSize,
                                 uint8_t tabInterval) {
    LineEntry* full = new LineEntry[kLineTableEntries];
    document->lineTable = full;
    IndexLines(*document, arrived, fileSize, MaxLineLength(tabInterval), tabInterval);
    document->lineTable = new LineEntry[document->lineCount + 4u];
    std::memcpy(document->lineTable, full, (document->lineCount + 1u) * sizeof(LineEntry));
    delete[] full;
}
