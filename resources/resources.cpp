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
    RegisterHelpText();
    RegisterBannerText();
    RegisterOpenDialog();
}
