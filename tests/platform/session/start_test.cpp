// Starting from the environment: the screen size, the back end, a script that cannot run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/base/surface.h"
#include "platform/session/session.h"
#include "platform/window/internal.h"
#include "platform/window/window.h"
#include "tests/support/platform/temp_dir.h"

namespace {

using namespace pm;

// Sets environment variables for one test and puts the old values back.
class Environment {
public:
    // A null value unsets the variable. Each call saves the state it replaces, so one name may be
    // set several times.
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // Copied before the change below, since setenv or unsetenv may invalidate what getenv
        // returned; the flag tells an unset variable from an empty one.
        saved_.push_back({name, old ? old : "", old != nullptr});
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~Environment() {
        // Newest first, so that a name set twice ends with its oldest saved value.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->had) setenv(it->name.c_str(), it->value.c_str(), 1);
            else unsetenv(it->name.c_str());
        }
    }

private:
    struct Saved {
        std::string name, value;
        bool had;
    };
    std::vector<Saved> saved_;
};

TEST(WindowSystemStart, HeadlessBackEndAndScreenSizeFromTheEnvironment) {
    Environment env;
    env.set("PAGREL_BACKEND", "headless");
    env.set("PAGREL_SCREEN", "640x480");
    // Unset, so that values from the shell running the tests cannot reach this start.
    env.set("PAGREL_SCRIPT", nullptr);
    env.set("PAGREL_SNAPSHOT", nullptr);
    ASSERT_TRUE(window_system_start());
    EXPECT_TRUE(current_backend()->is_headless());
    EXPECT_EQ(system_value(SysValue::ScreenWidth), 640);
    EXPECT_EQ(screen_surface().height, 480);
    EXPECT_EQ(window_system_end(), 1);
}

TEST(WindowSystemStart, ABadScreenSizeKeepsTheDefault) {
    // 4294968320 is 1024 once cut to 32 bits: it must not pass for a size.
    for (const char* size : {"640x", "4294968320x768", "x480", "640x480x2", "-640x480", "640 x480"}) {
        // Made anew for each size, so the old values are back before the next one is tried.
        Environment env;
        env.set("PAGREL_BACKEND", "headless");
        env.set("PAGREL_SCREEN", size);
        env.set("PAGREL_SCRIPT", nullptr);
        env.set("PAGREL_SNAPSHOT", nullptr);
        ASSERT_TRUE(window_system_start()) << size;
        EXPECT_EQ(system_value(SysValue::ScreenWidth), 1024) << size;
        EXPECT_EQ(system_value(SysValue::ScreenHeight), 768) << size;
        window_system_end();
    }
}

TEST(WindowSystemStart, AnUnknownBackEndIsNamedAndNothingStarts) {
    for (const char* name : {"x", "Headless", "headless "}) {
        Environment env;
        env.set("PAGREL_BACKEND", name);
        // Without it an X11 client has no default display to open, whatever desktop the tests run
        // on.
        env.set("DISPLAY", nullptr);
        ::testing::internal::CaptureStderr();
        // Kept in a variable so that the capture is ended before anything is checked.
        bool started = window_system_start();
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(started) << name;
        EXPECT_EQ(said,
                  std::string("pagrel: unknown back end '") + name + "'; use headless, x11 or sdl\n");
        if (started) window_system_end();
    }
}

TEST(WindowSystemStartDeathTest, ABadScriptEndsTheRunWithStatusTwo) {
    // This style runs the test binary again for the child, which repeats the setup below before
    // reaching the statement that exits.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    pmtest::TempDir dir;
    dir.write("s.txt", "key a\nkey NoSuchKey\n");
    Environment env;
    env.set("PAGREL_BACKEND", "headless");
    env.set("PAGREL_SCRIPT", dir.at("s.txt").c_str());
    // The exit happens in the child process, so this one has no window system to end.
    EXPECT_EXIT(window_system_start(), ::testing::ExitedWithCode(2), "line 2: unknown key");
}

}  // namespace
