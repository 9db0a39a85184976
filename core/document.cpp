/*
 * Defines the one shared document and frees its blocks.
 */
#include "core/document.h"

#include "platform/kernel/kernel.h"

Document g_document = {};

void ResetDocument() {
    if (g_document.buffer) pm::free_block(g_document.buffer);
    if (g_document.lineTable) pm::free_block(g_document.lineTable);
    // Nulls both freed pointers, so a second reset frees nothing.
    g_document = Document{};
}
