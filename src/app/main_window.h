// MainWindow: the program's one window, as data.
#pragma once

#include "base/text_value.h"
#include "base/window_description.h"

const WindowDescription& mainWindowDescription();

// The content of 编辑框1 on MainWindow, read afresh: a fresh text the caller
// releases, or null when the box is empty.
TextValue readEditBoxText();
