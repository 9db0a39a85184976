// Checks that a benchmark file runs before any benchmark: that its baselines produce exactly what
// the program produces. Registered from a static initialiser.
#pragma once

using BenchCheck = bool (*)();

// Adds a check; returns true, so that it can initialise a static.
bool RegisterBenchCheck(const char* name, BenchCheck check);

// Runs every check, says which failed; true when all passed.
bool RunBenchChecks();
