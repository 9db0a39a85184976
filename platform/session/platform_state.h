// The platform's state: every floor's record, in one instance that the session owns.
#pragma once

namespace pm {

// Forgets what the window system's run left in every floor, in the order the floors need:
// first the windows (destroying them calls the procedures of every floor) and the back end,
// then each floor's record, the fonts last. The kernel and the profile live for the process:
// their own starts (kernel_init, profile_use_file) begin their records afresh.
void end_platform_run();

}  // namespace pm
