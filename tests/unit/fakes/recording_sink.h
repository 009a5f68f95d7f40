// A recognition sink for the dictation backends' tests: records what it was
// given (UTF-8, "<null>" for a null text) and releases the text, as
// 语音识别1 does; it can run something meanwhile.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/dictation_engine.h"
#include "base/text_encoding.h"
#include "base/text_value.h"

namespace fakes {

class RecordingSink : public RecognitionSink {
 public:
  void onRecognized(TextValue& text) override {
    heard.push_back(text == nullptr ? "<null>" : gbkToUtf8(text));
    releaseText(text);
    text = nullptr;
    if (meanwhile) meanwhile();
  }
  std::vector<std::string> heard;
  std::function<void()> meanwhile;
};

}  // namespace fakes
