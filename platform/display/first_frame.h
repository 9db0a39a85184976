// The opt-in report of the first frame that shows what the program is for (a file's text), for
// timing a start from inside the program: PAGREL_REPORT_FIRST_FRAME=1. The window system makes
// it once the window that drew that content has been handed to the back end and shown, so every
// back end reports the same moment.
//
// The figure counts from the kernel's record of the process's start, which the kernel gives in
// 10 ms ticks, rounded down: it may be up to 10 ms longer than the start took. It counts from the
// fork, so a launcher's exec is in it; it ends when the back end has handed the frame to the host
// (for X, the image put and the server synchronised), so what the display server, the window
// manager or a compositor do afterwards to show it on the screen is left out. Timing the screen's
// pixels from outside, from the launch, leaves out nothing.
#pragma once

namespace pm {

// Whether PAGREL_REPORT_FIRST_FRAME=1 asks for the report.
bool first_frame_report_asked();

// Milliseconds, with their fractions, since the kernel started this process; negative when the
// start cannot be read.
double process_age_ms();

// Prints one line on stderr: "pagrel: first frame: N.NN ms", N.NN the process's age.
void report_first_frame();

}  // namespace pm
