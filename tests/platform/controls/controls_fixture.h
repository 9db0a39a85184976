// Controls on a plain top-level window that records what they tell it, with helpers that click
// and type through the headless back end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/types.h"
#include "platform/window/window.h"
#include "tests/support/platform/window_fixture.h"

namespace ctltest {

class ControlsTest : public pmtest::WindowSystemTest {
protected:
    void SetUp() override;

    // A visible control on the owner window, owned by it.
    pm::Hwnd Make(const char* class_name, const char* text, uint32_t style, int32_t x, int32_t y,
                  int32_t w, int32_t h, int32_t id);
    // Clicks at a point of the window (its own coordinates) and runs the queue.
    void ClickAt(pm::Hwnd window, int32_t x, int32_t y, bool double_click = false);
    void Key(uint16_t vkey, uint8_t character = 0, uint16_t modifiers = 0);
    void Type(const char* text);
    // Notification codes the owner got from control id, oldest first.
    std::vector<uint16_t> Notes(int32_t id) const;
    // Command ids the owner got from push buttons.
    std::vector<uint16_t> Commands() const;
    void Forget();

    pm::Hwnd owner_ = pm::kNoWindow;   // the top-level window the controls sit on
};

std::string TextOf(pm::Hwnd window);
// The texts a window has drawn, top line first.
std::vector<std::string> DrawnTexts(pm::Hwnd window);

}  // namespace ctltest
