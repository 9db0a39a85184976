// Replaced when the control classes land: the controls' own register_control_classes takes the
// place of this one (delete it then).
#include "platform/window/internal.h"

namespace pm {

void register_control_classes() {}

}  // namespace pm
