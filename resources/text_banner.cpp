// Text 2, the banner's text: the title with its mark, the version, what Pagrel does, its terms
// and where to write. C lines are centred, B lines are half-line gaps, L lines start at the left.
#include <cstddef>

#include "platform/window/resources.h"
#include "resources/resources.h"

namespace {

const char kBannerText[] =
    "TPAGREL\r\n"
    "CVersion 1.2\r\n"
    "CA file viewer for reading and searching\r\n"
    "Cwritten by the Pagrel developers\r\n"
    "B\r\n"
    "LPagrel lets you scroll a file and search for text strings.  You can display the file \r\n"
    "Lin ASCII or hex.  Version 1.2 of the program is limited to the first 64KB of a file.  \r\n"
    "B\r\n"
    "LPagrel may be copied and given away freely, as long as it is passed on whole and\r\n"
    "Lunchanged, with this notice, and nothing is charged for it beyond the cost of the\r\n"
    "Lcopy.  It comes without warranty of any kind: whoever uses it does so at their own\r\n"
    "Lrisk.  Pagrel only reads files; it never changes them.  The one thing it writes is\r\n"
    "Lits own settings record, in OS2.INI.\r\n"
    "B\r\n"
    "CQuestions, reports of faults and ideas\r\n"
    "Care welcome; please write to the\r\n"
    "CPagrel developers.\r\n"
    "B\r\n"
    "LWhen you pass Pagrel on, keep this banner text with it.  Press F1 in the main window\r\n"
    "Lfor help on the menus and keys.\r\n";

}  // namespace

// The text's bytes without the NUL the literal ends with: the resource's size gives its end.
void RegisterBannerText() {
    pm::register_user_resource(RT_TEXT, ID_BANNERTEXT, kBannerText, sizeof kBannerText - 1);
}
