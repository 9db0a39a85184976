// The two options a host's programs answer without starting: --help and --version.
#pragma once

// When arg is "--help" or "--version", prints the answer on standard output and returns true;
// the program then ends with status 0 without opening a display.
bool AnswerInformationOption(const char* arg);
