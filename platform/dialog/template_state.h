// What the dialog floor keeps: the templates the program registered.
#pragma once
#include <cstdint>
#include <map>

#include "platform/dialog/dialog.h"

namespace pm {

struct DialogTemplates {
    std::map<int32_t, const DialogTemplate*> by_id;   // the program's data, not copied
};

// The templates of this run. The one instance is the platform's
// (session/platform_state.cpp), forgotten with the rest of the window system at its end.
DialogTemplates& dialog_templates();

}  // namespace pm
