// The maximised state carried between the platform's frame and a window manager, step by step,
// with no server: each step is one side's word and the action the back end is to take.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/display/x11_state.h"

namespace {

using pm::X11MaxAction;
using A = X11MaxAction;

// One call to the state machine and the answer it must give. Steps of a case build on each other,
// so their order and rising times matter.
struct Step {
    bool from_platform;   // the platform arranged (else the host reported)
    bool maximized;
    uint64_t at;          // ms
    A expected;
};
constexpr bool P = true;    // the platform's word
constexpr bool H = false;   // the host's
// Just past the wait, so that a question asked at time 0 is no longer waiting for its answer.
constexpr uint64_t kLate = pm::kX11StateWait + 10;

struct Case {
    const char* name;
    std::vector<Step> steps;
};

TEST(X11MaxState, EachSidesChangeReachesTheOtherAndNoEchoComesBack) {
    // In the first case the platform's word at 0 asks the host; its repeat at 5 and the host's
    // answer at 10 do nothing, so no echo starts. In the third the frame's old state is tolerated
    // at 10, but at kLate it counts as a refusal and the host is asked to restore. A host that
    // stays silent is asked again only after the platform has gone back to restored and maximised
    // anew.
    const Case cases[] = {
        {"the platform maximises and restores; the host answers each",
         {{P, true, 0, A::AskMaximize}, {P, true, 5, A::None}, {H, true, 10, A::None},
          {P, true, 20, A::None}, {P, false, 30, A::AskRestore}, {H, false, 40, A::None},
          {P, false, 50, A::None}}},
        {"the host maximises: the frame is told once, while the windows are arranged before it "
         "follows",
         {{P, false, 0, A::None}, {H, true, 10, A::TellMaximize}, {P, false, 11, A::None},
          {P, true, 20, A::None}, {H, true, 30, A::None}, {H, false, 40, A::TellRestore},
          {P, false, 50, A::None}}},
        {"a frame that does not follow the host's maximise has the host take it back",
         {{H, true, 0, A::TellMaximize}, {P, false, 10, A::None},
          {P, false, kLate, A::AskRestore}, {H, false, kLate + 10, A::None}}},
        {"the old state the host still reports while it takes the question is no change",
         {{P, true, 0, A::AskMaximize}, {H, false, 5, A::None}, {H, true, 10, A::None}}},
        {"the platform changes its mind before the host answered: asked again",
         {{P, true, 0, A::AskMaximize}, {P, false, 5, A::None}, {H, true, 10, A::AskRestore},
          {H, false, 20, A::None}, {P, false, 30, A::None}}},
        {"a host that never answers is not asked the same again and again",
         {{P, true, 0, A::AskMaximize}, {P, true, kLate, A::None}, {P, true, 2 * kLate, A::None},
          {P, false, 2 * kLate + 10, A::None}, {P, true, 2 * kLate + 20, A::AskMaximize}}},
        {"an answer too late is the host's own word",
         {{P, true, 0, A::AskMaximize}, {H, false, kLate, A::TellRestore},
          {P, false, kLate + 10, A::None}}},
    };
    for (const Case& c : cases) {
        // Every case starts from a new state, in which neither side is maximised: the platform's
        // first "restored" in the second case asks for nothing.
        pm::X11MaxState state;
        int n = 0;
        for (const Step& s : c.steps) {
            // The same state goes through both calls, as each side's word is judged by what the
            // other last said and when.
            const A got = s.from_platform ? pm::x11_max_arranged(state, s.maximized, s.at)
                                          : pm::x11_max_reported(state, s.maximized, s.at);
            // Compared as numbers, so a failure prints them. The check is not fatal, so after one
            // wrong step the later ones of that case may fail as a result; look at the lowest step
            // first, counted from 0.
            EXPECT_EQ(static_cast<int>(got), static_cast<int>(s.expected))
                << c.name << ", step " << n;
            ++n;
        }
    }
}

}  // namespace
