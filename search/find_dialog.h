// The user's side of the search: the Find dialog and the Next and Reverse commands.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/base/types.h"
#include "search/search.h"

// The most characters the user may type; the remembered text keeps 31 of them.
inline constexpr int32_t kFindTextLimit = 32;
inline constexpr size_t kFindTextSize = 32;

// What the user last confirmed with OK, shown again at the next opening. Reverse never changes
// these: it flips only the search's own direction.
struct FindChoices {
    char text[kFindTextSize];   // the phrase, at most 31 characters; empty at first
    uint16_t direction;         // 1 Forward, 0 Backward
    uint16_t caseChoice;        // 1 Match, 0 Ignore
};
extern FindChoices g_findChoices;
// No phrase, Forward, Match, as at program start.
void ResetFindChoices();
// The one search of the run: replaced by each Find, its direction flipped by Reverse.
extern SearchState g_search;
// No phrase.
void ResetSearch();

// The Find dialog's procedure (template 6), run modally over the main client window.
pm::Result FINDDLG(pm::Hwnd dialog, pm::MsgId msg, pm::Param p1, pm::Param p2);
// The search as Find, Next and Reverse run it: over the one document from the main view, a match
// recorded in the document and its row centred in the main view. Return 1 found, 0 not found.
int FindInMainView(const char* text, uint16_t direction, uint16_t caseFlag);
int SearchMainView(uint16_t command, uint16_t startMode);
// Next (IDM_NEXT) and Reverse (IDM_REVERSE): repeat the search from the current match; without
// one nothing happens. "No more to find" over window when nothing is found.
void RepeatSearch(pm::Hwnd window, uint16_t command);
