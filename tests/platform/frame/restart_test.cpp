// The window system ended and started again: the first windows of the new start get the same
// handles as those of the old one, so nothing remembered from before may act on them.
#include "frame_fixture.h"

#include "platform/window/internal.h"

namespace frametest {
namespace {

using namespace pm;

class RestartTest : public FrameTest {
protected:
    // Ends the window system and starts it again with the same frame.
    void Restart() {
        Hwnd before = frame_;
        FrameTest::TearDown();
        FrameTest::SetUp();
        MakeFrame(kMainFlags);
        ASSERT_EQ(frame_, before);   // what makes an old handle dangerous
    }
};

TEST_F(RestartTest, AltPressedBeforeTheEndDoesNotEnterTheMenuAfterIt) {
    MakeFrame(kMainFlags);
    KeyDown(VK_ALT);
    Restart();
    KeyUp(VK_ALT);
    EXPECT_EQ(active_menu(), kNoWindow);
}

TEST_F(RestartTest, PictureChangesAreCountedAnew) {
    MakeFrame(kMainFlags);
    const uint64_t first_run = picture_change_count();
    Restart();
    EXPECT_EQ(picture_change_count(), first_run);
}

}  // namespace
}  // namespace frametest
