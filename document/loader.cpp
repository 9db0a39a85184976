#include "document/loader.h"

#include <initializer_list>

#include "app/shell.h"
#include "core/document.h"
#include "core/message_box.h"
#include "core/message_text.h"
#include "core/settings.h"
#include "document/line_index.h"
#include "platform/base/text.h"
#include "platform/kernel/kernel.h"
#include "resources/ids.h"
#include "viewer/scroll.h"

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

void ReleaseBuffer() {
    if (g_document.buffer) pm::free_block(g_document.buffer);
    g_document.buffer = nullptr;
}

void ReleaseLineTable() {
    if (g_document.lineTable) pm::free_block(g_document.lineTable);
    g_document.lineTable = nullptr;
}

// The document is emptied before the message shows, so a repaint under the box finds it
// consistent.
int AllocationFailed(pm::Hwnd owner, pm::FileHandle file, const char* path) {
    char shown[kPathSize];
    pm::copy_text(shown, path);
    ClearDocument();
    g_document.lineCount = 0;
    pm::close_file(file);
    Report(owner, IDS_NOMEMORY, shown, MK_NOMEMORY);
    return 0;
}

void SetMenusAfterLoad() {
    EnableMenuItem(IDM_CLEAR, true);
    EnableMenuItem(IDM_FILEINFO, true);
    EnableMenuItem(IDM_FIND, true);
    EnableMenuItem(IDM_NEXT, false);
    EnableMenuItem(IDM_REVERSE, false);
    if (g_options.displayMode & DM_ASCII) {
        EnableMenuItem(IDM_ASCII, true);
        CheckMenuItem(IDM_ASCII, true);
        CheckMenuItem(IDM_HEX, false);
        EnableMenuItem(IDM_7BIT, true);
        if (g_options.displayMode & DM_SEVENBIT) CheckMenuItem(IDM_7BIT, true);
    } else {
        CheckMenuItem(IDM_ASCII, false);
        EnableMenuItem(IDM_HEX, true);
        CheckMenuItem(IDM_HEX, true);
        EnableMenuItem(IDM_7BIT, false);
        CheckMenuItem(IDM_7BIT, false);
    }
}

}  // namespace

int LoadDocument(pm::Hwnd owner, const char* path) {
    // 1. Open; a failure keeps the previous file on show but no longer names it.
    pm::FileHandle file = pm::open_file(path);
    if (file == pm::kNoFile) {
        Report(owner, IDS_CANNOTOPEN, path, MK_ERROR);
        g_document.path[0] = 0;
        return 0;
    }

    // 2-7. The path, no match, a new buffer for the data.
    pm::copy_text(g_document.path, path);
    g_document.matchPosition = nullptr;
    g_document.matchLength = 0;
    ReleaseBuffer();
    uint32_t size = 0;
    if (!pm::query_file_size(file, &size)) size = 0;
    g_document.buffer = static_cast<uint8_t*>(pm::alloc_block(BufferSizeFor(size)));
    if (!g_document.buffer) return AllocationFailed(owner, file, path);
    g_document.dataSize = DataSizeFor(size);
    g_document.widestLine = 0;

    // 8-9. One read of the data; what arrived bounds the scan.
    uint16_t maxLine = MaxLineLength(g_options.tabInterval);
    uint32_t arrived = pm::read_file(file, g_document.buffer, g_document.dataSize);

    // 10-15. The line table at its largest, filled, then shrunk to what the count needs.
    ReleaseLineTable();
    g_document.lineTable = static_cast<LineEntry*>(pm::alloc_huge_block(kLineTableBytes));
    if (!g_document.lineTable) return AllocationFailed(owner, file, path);
    IndexLines(&g_document, arrived, size, maxLine, g_options.tabInterval);
    uint32_t needed = g_document.lineCount * 4u + 16u;
    if (void* shrunk = pm::resize_block(g_document.lineTable, needed))
        g_document.lineTable = static_cast<LineEntry*>(shrunk);

    // 16-19. Menus, the view's new extent from the top, the title.
    SetMenusAfterLoad();
    pm::close_file(file);
    SetViewExtentForDisplay(true);
    UpdateTitle();
    return 1;
}

void ClearDocument() {
    ReleaseBuffer();
    ReleaseLineTable();
    g_document.path[0] = 0;
    g_document.matchPosition = nullptr;
    g_document.matchLength = 0;
    SetViewExtent(0, 0, false);
    for (uint16_t id : {IDM_CLEAR, IDM_FILEINFO, IDM_FIND, IDM_NEXT, IDM_REVERSE})
        EnableMenuItem(id, false);
}
