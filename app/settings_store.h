// The settings record in OS2.INI: read at start-up, and stored at first start.
#pragma once

// Reads the record into the saved copy and the live record; a missing record, or one of another
// size, gives the defaults, which are then stored (a failed write goes unnoticed).
void ReadSettingsRecord(const char* app, const char* key);
