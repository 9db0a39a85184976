// Program entry. The arguments reach the program as the host gave them: it tells options from
// file names by what the user wrote, and turns a host path into the platform's form itself.
#include "app/shell.h"
#include "app/usage.h"
#include "platform/kernel/kernel.h"

int main(int argc, char** argv) {
    if (argc > 1 && AnswerInformationOption(argv[1])) return 0;
    pm::kernel_init();
    return RunPagrel(argc, argv);
}
