/*
 * Collects checks in one shared list and runs them in registration order.
 */
#include "bench/checks.h"

#include <cstdio>
#include <vector>

namespace {

struct Registered {
    const char* name;  // what it checks, for the failure message
    BenchCheck check;
};

std::vector<Registered>& Checks() {
    // Built on first use, so registration works whichever file's static initialisers run first.
    static std::vector<Registered> checks;
    return checks;
}

}  // namespace

bool RegisterBenchCheck(const char* name, BenchCheck check) {
    Checks().push_back(Registered{name, check});
    return true;
}

bool RunBenchChecks() {
    bool all = true;
    for (const Registered& r : Checks()) {
        if (r.check()) continue;
        std::fprintf(stderr, "bench check failed: %s\n", r.name);
        // No early return: one run names every failure.
        all = false;
    }
    return all;
}
