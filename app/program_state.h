// Every state record of the program in one table of resets, each reset defined beside its
// record: run at shutdown and before and after each test, so that no record outlives a run.
#pragma once

// Frees what the records hold and brings each back to its state at program start.
void ResetProgramState();
