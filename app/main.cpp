// Program entry. The arguments reach the program as the host gave them: it tells options from
// file names by what the user wrote, and turns a host path into the platform's form itself.
#include "app/shell.h"
#include "platform/kernel/kernel.h"

int main(int argc, char** argv) {
    pm::kernel_init();
    return RunPagrel(argc, argv);
}
