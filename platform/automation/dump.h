// The window tree as JSON, for scripts and black-box checks:
//   {"screen":{"width":W,"height":H},"active":HWND,"focus":HWND,"windowList":["title",...],
//    "windows":[{"handle":H,"class":"...","id":N,"parent":H,"owner":H,"text":"...",
//                "rect":[x,y,width,height],"visible":B,"enabled":B, ...class members...,
//                "drawn":[{"x":X,"y":Y,"text":"..."}]}, ...]}
// Windows come in tree order (the desktop first, parents before children, siblings bottom first).
// rect is on the screen, origin lower left; visible says whether the window is shown (it and all
// its ancestors). drawn lists the character runs the window drew that lie in it now, each at its
// baseline start in window coordinates. Texts are UTF-8, converted from code page 850.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace pm {

std::string window_tree_json();
// False after one line on stderr when the file cannot be written.
bool write_window_tree(const char* path);

}  // namespace pm
