#include "document/loader.h"

#include "core/main_window.h"
#include "core/message_box.h"
#include "core/message_text.h"
#include "document/line_index.h"
#include "platform/base/text.h"
#include "platform/kernel/kernel.h"
#include "platform/window/window.h"
#include "resources/ids.h"

namespace {

constexpr size_t kMessageSize = 80;
// The line table at its largest: 16,384 lines and the sentinel, 65,540 bytes, more than one
// 64 KB block holds, so it is one huge block.
constexpr uint32_t kLineTableBytes = kLineTableEntries * sizeof(LineEntry);

void Report(pm::Hwnd owner, uint16_t id, const char* path, uint8_t kind) {
    char text[kMessageSize];
    ComposeMessage(text, sizeof text, id, path);
    ShowMessage(owner, text, kind);
}

void ReleaseBuffer(Document& document) {
    if (document.buffer) pm::free_block(document.buffer);
    document.buffer = nullptr;
}

void ReleaseLineTable(Document& document) {
    if (document.lineTable) pm::free_block(document.lineTable);
    document.lineTable = nullptr;
}

LoadStatus AllocationFailed(Document& document, pm::FileHandle file) {
    ClearDocument(document);
    pm::close_file(file);
    return LoadStatus::NoMemory;
}

// The main window learns of the change before any message shows, so that a repaint under the
// box finds the view as consistent as the document.
void TellMainWindow(pm::Hwnd mainWindow, LoadStatus status) {
    if (status == LoadStatus::CannotOpen) return;
    DocumentChange change = status == LoadStatus::Loaded ? DocumentChange::Loaded
                                                          : DocumentChange::Emptied;
    pm::send(mainWindow, UM_DOCUMENTCHANGED, pm::make_param(static_cast<uint16_t>(change), 0));
}

}  // namespace

LoadStatus LoadDocument(Document& document, const DisplayOptions& options, const char* path) {
    // 1. Open; a failure keeps the previous file on show but no longer names it.
    pm::FileHandle file = pm::open_file(path);
    if (file == pm::kNoFile) {
        document.path[0] = 0;
        return LoadStatus::CannotOpen;
    }

    // 2. The path, no match, a new buffer for the data.
    pm::copy_text(document.path, path);
    document.matchPosition = nullptr;
    document.matchLength = 0;
    ReleaseBuffer(document);
    uint32_t size = 0;
    if (!pm::query_file_size(file, &size)) size = 0;
    document.buffer = static_cast<uint8_t*>(pm::alloc_block(BufferSizeFor(size)));
    if (!document.buffer) return AllocationFailed(document, file);
    document.dataSize = DataSizeFor(size);
    document.widestLine = 0;

    // 3. One read of the data; what arrived bounds the scan.
    uint16_t maxLine = MaxLineLength(options.tabInterval);
    uint32_t arrived = pm::read_file(file, document.buffer, document.dataSize);

    // 4. The line table at its largest, filled, then shrunk to what the count needs.
    ReleaseLineTable(document);
    document.lineTable = static_cast<LineEntry*>(pm::alloc_huge_block(kLineTableBytes));
    if (!document.lineTable) return AllocationFailed(document, file);
    IndexLines(document, arrived, size, maxLine, options.tabInterval);
    uint32_t needed = document.lineCount * 4u + 16u;
    if (void* shrunk = pm::resize_block(document.lineTable, needed))
        document.lineTable = static_cast<LineEntry*>(shrunk);
    pm::close_file(file);
    return LoadStatus::Loaded;
}

DocumentChange ClearDocument(Document& document) {
    ReleaseBuffer(document);
    ReleaseLineTable(document);
    document.path[0] = 0;
    document.matchPosition = nullptr;
    document.matchLength = 0;
    document.lineCount = 0;
    return DocumentChange::Emptied;
}

LoadStatus LoadFile(pm::Hwnd owner, pm::Hwnd mainWindow, Document& document,
                    const DisplayOptions& options, const char* path) {
    // The path as given: emptying the document must not take the message's file name with it.
    char shown[kPathSize];
    pm::copy_text(shown, path);
    LoadStatus status = LoadDocument(document, options, path);
    TellMainWindow(mainWindow, status);
    if (status == LoadStatus::CannotOpen) Report(owner, IDS_CANNOTOPEN, shown, MK_ERROR);
    if (status == LoadStatus::NoMemory) Report(owner, IDS_NOMEMORY, shown, MK_NOMEMORY);
    return status;
}
