#include "resources/resources.h"

void RegisterResources() {
    RegisterStringTable();
    RegisterMenuAndAccelerators();
    RegisterProgramIcon();
    RegisterMessageDialogs();
    RegisterOpenDialog();
}
