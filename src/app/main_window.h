// MainWindow: the program's one window, as data.
#pragma once

#include "base/window_description.h"

const WindowDescription& mainWindowDescription();
