#include "resources/resources.h"

void RegisterResources() {
    RegisterStringTable();
    RegisterMenuAndAccelerators();
    RegisterProgramIcon();
    RegisterMessageDialogs();
    RegisterHelpText();
    RegisterBannerText();
    RegisterOpenDialog();
}
