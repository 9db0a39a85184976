/*
 * Builds bounded text from loaded strings and a subject, cutting the subject from its front when
 * room runs out.
 */
#include "core/message_text.h"

#include <cstring>

#include "platform/base/text.h"
#include "platform/window/resources.h"

namespace {

constexpr size_t kEndingSize = 80;  // as every string loaded

}  // namespace

void AppendKeepingEnd(char* out, size_t size, const char* subject) {
    if (size == 0) return;
    size_t used = pm::text_length(out, size);
    // Otherwise the unsigned subtraction below would wrap.
    if (used >= size) return;
    size_t room = size - 1 - used;
    size_t length = std::strlen(subject);
    if (length <= room) {
        pm::append_text(out, size, subject);
        return;
    }
    if (room <= 3) return;
    pm::append_text(out, size, "...");
    // With room 10 and a 20-character subject, this skips 13 and puts the last 7 behind the dots.
    pm::append_text(out, size, subject + (length - (room - 3)));
}

void ComposeMessage(char* out, size_t size, uint16_t id, const char* subject) {
    if (size == 0) return;
    pm::load_string(id, out, size);
    AppendKeepingEnd(out, size, subject);
}

void ComposeMessage(char* out, size_t size, uint16_t id, const char* subject, uint16_t endingId) {
    if (size == 0) return;
    char ending[kEndingSize];
    size_t endingLength = pm::load_string(endingId, ending, sizeof ending);
    // Holding back the ending's length makes the subject give way; an ending as long as the buffer
    // leaves one byte, for the NUL.
    ComposeMessage(out, endingLength < size ? size - endingLength : 1, id, subject);
    pm::append_text(out, size, ending);
}
