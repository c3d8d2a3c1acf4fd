// SPDX-License-Identifier: MIT
// virtualkeys.h: the Windows virtual-key code of a key press, which the board's keyboard table is written in.
#pragma once

#include <QString>
#include <Qt>

class QKeyEvent;

// The virtual key of the key pressed, so that a letter follows the key that
// carries it whatever the layout: a Cyrillic letter gives the code of its key
// on the Russian layout (А the code of F), other keys their code on the US
// layout. Shift and Caps Lock change nothing. `keycode` is the X keycode of the
// physical key, 0 when unknown; it wins over the Qt key for the main block's
// printable keys, so a Russian layout's "." on the slash key is the slash key.
// 0 for keys without a code.
int windowsVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text, quint32 keycode = 0);

// The same for a real key event; its scan code counts only on platforms that
// report X keycodes.
int windowsVirtualKey(const QKeyEvent& event);
