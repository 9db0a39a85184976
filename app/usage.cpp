/*
 * Answers two command-line options with fixed text on standard output and tells the caller whether
 * it did so. main asks with the first argument before it initialises the kernel layer or opens a
 * window, so nothing here may depend on either.
 */
#include "app/usage.h"

#include <cstdio>
#include <cstring>

#ifndef PAGREL_VERSION
// Used when the build defines no version. A definition given instead must be a string literal,
// because it is joined to its neighbours at compile time.
#define PAGREL_VERSION "unknown"
#endif

namespace {

constexpr char kUsage[] =
    "Usage: pagrel [-js] [FILE]\n"
    "A read-only file viewer in the manner of the classic Presentation Manager programs.\n"
    "\n"
    "  FILE           the file to show: a host path (/etc/hosts, docs/a.txt) or a drive\n"
    "                 path (C:\\etc\\hosts); only its first 64 KB are read\n"
    "  -js            start without the banner\n"
    "  --help         print this help and exit\n"
    "  --version      print the version and exit\n"
    "Only the first two arguments are looked at; other options are ignored.\n"
    "\n"
    "Keys: arrows, PgUp, PgDn, Home, End and Ctrl+Home, Ctrl+End move through the file;\n"
    "F7 Find, F8 Next, F9 Reverse; F1 help; F10 or Alt the menu bar; Alt+F4 closes.\n"
    "\n"
    "Environment:\n"
    "  PAGREL_DESKTOP=window    the old system's desktop in one window (default: host)\n"
    "  PAGREL_SCREEN=WxH        the size of the program's screen\n"
    "  PAGREL_SCALE=N           host pixels to one of the program's\n"
    "  PAGREL_DRIVES=\"C=/;D=/mnt/data\"   drive letters and the directories they name\n"
    "  PAGREL_PROFILE=FILE      the profile\n"
    "  PAGREL_BACKEND=headless  run without a display (with PAGREL_SCRIPT, PAGREL_SNAPSHOT)\n"
    "\n"
    "Settings are kept in the profile, $PAGREL_PROFILE, else\n"
    "$XDG_CONFIG_HOME/pagrel/OS2.INI, else ~/.config/pagrel/OS2.INI.\n"
    "See pagrel(1) for the rest.\n";

}  // namespace

// The match is exact and case-sensitive: --Help or --help=x returns false, the program starts, and
// ReadCommandLine then skips it as an unknown option.
bool AnswerInformationOption(const char* arg) {
    if (std::strcmp(arg, "--help") == 0) {
        std::fputs(kUsage, stdout);
        return true;
    }
    if (std::strcmp(arg, "--version") == 0) {
        std::fputs("pagrel " PAGREL_VERSION "\n", stdout);
        return true;
    }
    return false;
}
