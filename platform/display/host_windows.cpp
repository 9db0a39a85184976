#include "platform/display/host_windows.h"

namespace pm {

void remember_asked(std::vector<HostAsked>& asked, int32_t a, int32_t b, uint64_t until) {
    if (asked.size() == kMostAsked) asked.erase(asked.begin());
    asked.push_back(HostAsked{a, b, until});
}

bool was_asked(std::vector<HostAsked>& asked, int32_t a, int32_t b, uint64_t now) {
    std::erase_if(asked, [now](const HostAsked& x) { return x.until < now; });
    return std::any_of(asked.begin(), asked.end(),
                       [&](const HostAsked& x) { return x.a == a && x.b == b; });
}

}  // namespace pm
