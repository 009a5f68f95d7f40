// The outward effects of an answer other than speech: the notice and the web
// site. Thin layers over the platform's NoticePresenter and WebBrowser.
#pragma once

#include "base/text_value.h"

// Shows the text in the "信息：" box and returns once it is dismissed; 0 for
// every way of closing it (and when there is no way to show it).
int showNotice(TextValue text);

// Opens the URL in the user's browser; returns without waiting or reporting.
void openWebSite(TextValue url);
