// Identities of the main window and its controls. A control is addressed by
// the pair (window identity, control identity); the numbers are only keys.
#pragma once

#include <cstdint>

namespace identity {

constexpr std::uint32_t kMainWindow = 0x52010001;          // MainWindow
constexpr std::uint32_t kEditBox = 0x16010002;             // 编辑框1
constexpr std::uint32_t kOkButton = 0x16010003;            // 按钮1 "确定"
constexpr std::uint32_t kRecognitionButton = 0x16010022;   // 按钮2 "语音识别"
constexpr std::uint32_t kRecognitionControl = 0x16010012;  // 语音识别1

}  // namespace identity
