// The program's resources: each topic registers its own data with the platform.
#pragma once

#include "resources/ids.h"

// Registers every resource of the program; called once at start-up, before any window exists.
void RegisterResources();

void RegisterStringTable();
void RegisterMenuAndAccelerators();
void RegisterProgramIcon();
void RegisterMessageDialogs();
void RegisterFontDialog();
void RegisterSaveSettingsDialog();
void RegisterTabDialog();
void RegisterFileInfoDialog();
void RegisterOpenDialog();
void RegisterFindDialog();
void RegisterHelpText();
void RegisterBannerText();
