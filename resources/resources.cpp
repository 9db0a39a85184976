/*
 * Gathers the program's start-up registrations in one call, so a new resource topic needs its own
 * line here.
 */
#include "resources/resources.h"

void RegisterResources() {
    RegisterStringTable();
    RegisterMenuAndAccelerators();
    RegisterProgramIcon();
    RegisterMessageDialogs();
    RegisterFontDialog();
    RegisterSaveSettingsDialog();
    RegisterTabDialog();
    RegisterFileInfoDialog();
    RegisterOpenDialog();
    RegisterFindDialog();
    RegisterHelpText();
    RegisterBannerText();
}
