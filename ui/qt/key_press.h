// SPDX-License-Identifier: MIT
// A Qt key event as the shared key rules read it (ui/core/key_rules.h).
#pragma once

#include <QKeyEvent>

#include "ui/core/key_rules.h"

namespace ludrin::qt {

// The keypad's Enter is Enter; Meta stands for Ctrl, as on a Mac keyboard.
inline KeyPress KeyPressOf(const QKeyEvent* event, KeyFocus focus = KeyFocus::Other) {
    using Key = KeyPress::Key;
    KeyPress press;
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        press.key = Key::Enter;
    } else if (key == Qt::Key_F3) {
        press.key = Key::F3;
    } else if (key == Qt::Key_Escape) {
        press.key = Key::Escape;
    } else if (key == Qt::Key_Menu) {
        press.key = Key::Menu;
    } else if (key == Qt::Key_F10) {
        press.key = Key::F10;
    } else if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        press.key = Key::Letter;
        press.letter = static_cast<char>('A' + (key - Qt::Key_A));
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    press.control = modifiers.testFlag(Qt::ControlModifier) || modifiers.testFlag(Qt::MetaModifier);
    press.shift = modifiers.testFlag(Qt::ShiftModifier);
    press.alt = modifiers.testFlag(Qt::AltModifier);
    press.focus = focus;
    return press;
}

}  // namespace ludrin::qt
