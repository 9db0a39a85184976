// Composing a message or a title: a text followed directly by the name concerned.
#pragma once
#include <cstddef>
#include <cstdint>

// Appends subject to the text in out. A subject too long for what is left keeps its end (the file
// name) behind "...", so the text still says which file it was.
void AppendKeepingEnd(char* out, size_t size, const char* subject);
// Loads string `id` into out and appends subject as AppendKeepingEnd does.
void ComposeMessage(char* out, size_t size, uint16_t id, const char* subject);
// The same with string `endingId` behind the subject, whole: a subject too long gives way, so the
// text still ends with it ("Cannot save settings in ...\OS2.INI (disk full)").
void ComposeMessage(char* out, size_t size, uint16_t id, const char* subject, uint16_t endingId);
