// SPDX-License-Identifier: MIT
// A virtual key as the shared key rules read it (ui/core/key_rules.h), with
// the modifiers held now.
#pragma once

#include <windows.h>

#include "ui/core/key_rules.h"

namespace ludrin::win32 {

inline KeyPress KeyPressOf(WPARAM key, KeyFocus focus = KeyFocus::Other) {
    using Key = KeyPress::Key;
    KeyPress press;
    if (key == VK_RETURN) {
        press.key = Key::Enter;
    } else if (key == VK_F3) {
        press.key = Key::F3;
    } else if (key == VK_ESCAPE) {
        press.key = Key::Escape;
    } else if (key == VK_APPS) {
        press.key = Key::Menu;
    } else if (key == VK_F10) {
        press.key = Key::F10;
    } else if (key >= 'A' && key <= 'Z') {
        press.key = Key::Letter;
        press.letter = static_cast<char>(key);
    }
    press.control = GetKeyState(VK_CONTROL) < 0;
    press.shift = GetKeyState(VK_SHIFT) < 0;
    press.alt = GetKeyState(VK_MENU) < 0;
    press.focus = focus;
    return press;
}

}  // namespace ludrin::win32
