#include "conversation/notices.h"

#include <gtest/gtest.h>

#include <string>

#include "base/platform_services.h"
#include "base/text_encoding.h"
#include "fakes/fake_platform.h"

namespace {

// The notice has only OK, so its result is button 0 however it was closed,
// and also when there is no platform to show it.
TEST(ShowNoticeTest, GivesZeroWithOrWithoutAPresenter) {
  fakes::FakePlatform platform;
  const std::string name = utf8ToGbk(u8"奇朵");
  EXPECT_EQ(showNotice(name.c_str()), 0);
  EXPECT_EQ(platform.journal, fakes::Journal{"notice:奇朵"});

  platformServices().notices = nullptr;
  EXPECT_EQ(showNotice(name.c_str()), 0);
  EXPECT_EQ(platform.journal, fakes::Journal{"notice:奇朵"});
}

}  // namespace
