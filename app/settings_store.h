// The settings record in OS2.INI: read at start-up, stored at first start and by Save, and what
// the user is told when it cannot be stored.
#pragma once
#include "platform/base/types.h"
#include "platform/profile/profile.h"

// Reads the record into the saved copy and the live record; a missing record, or one of another
// size, gives the defaults, which are then stored. A failed write is told on stderr alone: a box
// would come at every start (a read-only home, say).
void ReadSettingsRecord(const char* app, const char* key);
// Tells why the settings could not be stored: one line on stderr, and the message box over owner
// unless owner is kNoWindow. The text names the profile and the reason.
void ReportUnsavedSettings(pm::ProfileStatus status, pm::Hwnd owner);
