// The handler of 按钮1's click: answers every phrase of the table that the
// text of 编辑框1 equals.
#pragma once

#include "base/text_value.h"

// Reads the typed text afresh: a fresh text the caller releases, or null when
// nothing is typed.
using TypedTextReader = TextValue (*)();

// For each row in table order: reads 编辑框1 afresh through `read`, compares, and on a match
// shows the reply, speaks it and opens the row's site. A clock reply is built
// once for the notice and again, after the notice, for the speech. Text that
// matches no row has no effect at all.
void PhraseResponder(TypedTextReader read);
