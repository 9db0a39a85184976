// Program entry: host paths on the command line are turned into the platform's form before the
// program reads its arguments.
#include "app/shell.h"
#include "app/usage.h"
#include "platform/kernel/kernel.h"

namespace {
constexpr int kExamined = 3;          // the program name and the two arguments it looks at
constexpr int kArgumentSize = 1024;
char g_arguments[kExamined][kArgumentSize];
}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && AnswerInformationOption(argv[1])) return 0;
    pm::kernel_init();
    char* args[kExamined] = {};
    int count = argc < kExamined ? argc : kExamined;
    for (int i = 0; i < count; ++i) {
        pm::host_argument_to_path(argv[i], g_arguments[i], kArgumentSize);
        args[i] = g_arguments[i];
    }
    return RunPagrel(count, args);
}
