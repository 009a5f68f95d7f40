// The replies that tell the time. Each reads the clock anew on every call and
// gives a fresh text that the caller releases.
#pragma once

#include "base/text_value.h"

TextValue hourReplyText();      // 现在13点
TextValue weekdayReplyText();   // 现在周4 (1 is Sunday)
TextValue dateTimeReplyText();  // 现在是2018年2月28日1时49分24秒
