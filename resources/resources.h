// The program's resources: each topic registers its own data with the platform.
#pragma once

#include <cstdint>

#include "resources/ids.h"

// Registers every resource of the program; called once at start-up, before any window exists.
void RegisterResources();

void RegisterStringTable();
void RegisterMenuAndAccelerators();
void RegisterProgramIcon();
// The program's icon drawn at size x size pixels (0xAARRGGBB, row 0 at the top) into pixels,
// which holds size * size of them; at 32 it is icon 1 itself.
void DrawProgramIcon(int size, uint32_t* pixels);
void RegisterMessageDialogs();
void RegisterFontDialog();
void RegisterSaveSettingsDialog();
void RegisterTabDialog();
void RegisterFileInfoDialog();
void RegisterOpenDialog();
void RegisterFindDialog();
void RegisterHelpText();
void RegisterBannerText();
