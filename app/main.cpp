// Program entry.
#include <cstdio>

int main(int, char**) {
    std::fprintf(stderr, "pagrel: the viewer is not built yet\n");
    return 0;
}
