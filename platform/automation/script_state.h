// What the script runner keeps while a script runs: its steps and how far it has gone.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/automation/script.h"

namespace pm {

struct ScriptRunner {
    std::vector<ScriptStep> steps;    // the script
    size_t next = 0;                  // the next step to take
    bool waiting = false;             // a wait step is moving the clock
    uint64_t wait_until = 0;          // the clock time it moves to
    std::string snapshot;             // PAGREL_SNAPSHOT, written after the steps ("" none)
    bool snapshot_written = false;    // done
};

// The runner of this run's script. The one instance is the platform's
// (session/platform_state.cpp), forgotten with the rest of the window system at its end.
ScriptRunner& script_runner_state();

}  // namespace pm
