#include "app/settings_store.h"

#include <cstdio>
#include <cstring>

#include "core/message_box.h"
#include "core/message_text.h"
#include "core/settings.h"
#include "platform/base/cp850.h"
#include "platform/window/resources.h"
#include "resources/ids.h"

namespace {

constexpr size_t kTextSize = 80;         // every string loaded
constexpr size_t kShownPathSize = 4096;  // a host path the host can use, in the code page

struct StatusReason {
    pm::ProfileStatus status;
    uint16_t id;
};
// A status nobody listed is a failing disk; so are names the profile cannot store.
constexpr StatusReason kReasons[] = {
    {pm::ProfileStatus::kNoAccess, IDS_SAVENOACCESS},
    {pm::ProfileStatus::kDiskFull, IDS_SAVEDISKFULL},
    {pm::ProfileStatus::kNotAFile, IDS_SAVENOTAFILE},
    {pm::ProfileStatus::kNoDirectory, IDS_SAVENODIRECTORY},
    {pm::ProfileStatus::kInUse, IDS_SAVEINUSE},
    {pm::ProfileStatus::kTooLarge, IDS_SAVETOOLARGE},
};

uint16_t ReasonFor(pm::ProfileStatus status) {
    for (const StatusReason& r : kReasons) {
        if (r.status == status) return r.id;
    }
    return IDS_SAVEFAILED;
}

// stderr gets the path as the host spells it, whole.
void TellStderr(uint16_t reason) {
    char lead[kTextSize], ending[kTextSize];
    pm::load_string(IDS_CANNOTSAVE, lead, sizeof lead);
    pm::load_string(reason, ending, sizeof ending);
    std::fprintf(stderr, "pagrel: %s%s%s\n", lead, pm::profile_path(), ending);
}

// The box shows the path in the program's character set, cut as every message is.
void ShowUnsaved(pm::Hwnd owner, uint16_t reason) {
    char path[kShownPathSize];
    pm::utf8_to_cp850(pm::profile_path(), path, sizeof path);
    char text[kMessageBufferSize];
    ComposeMessage(text, sizeof text, IDS_CANNOTSAVE, path, reason);
    ShowMessage(owner, text, MK_ERROR);
}

}  // namespace

void ReadSettingsRecord(const char* app, const char* key) {
    uint32_t size = kOptionsSize;
    if (pm::profile_read(app, key, &g_savedOptions, &size) && size == kOptionsSize) {
        g_options = g_savedOptions;
        return;
    }
    SetDefaultOptions(g_options);
    pm::ProfileStatus status = pm::profile_write(app, key, &g_options, kOptionsSize);
    // A profile too large to be one was named on stderr when it was read.
    if (status != pm::ProfileStatus::kWritten && status != pm::ProfileStatus::kTooLarge)
        ReportUnsavedSettings(status, pm::kNoWindow);
    g_savedOptions = g_options;
}

void ReportUnsavedSettings(pm::ProfileStatus status, pm::Hwnd owner) {
    uint16_t reason = ReasonFor(status);
    TellStderr(reason);
    if (owner != pm::kNoWindow) ShowUnsaved(owner, reason);
}
