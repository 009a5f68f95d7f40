// The class and interface ids and the category ids the program is meant to
// use, written out here by hand from SAPI 5's published values, so that a
// wrong constant in the program finds no stand-in and fails its test.
#pragma once

#include <windows.h>

namespace standin {

// {96749377-3391-11D2-9EE3-00C04F797396}
constexpr GUID kClsidSpVoice = {
    0x96749377, 0x3391, 0x11D2, {0x9E, 0xE3, 0x00, 0xC0, 0x4F, 0x79, 0x73, 0x96}};
// {6C44DF74-72B9-4992-A1EC-EF996E0422D4}
constexpr GUID kIidISpVoice = {
    0x6C44DF74, 0x72B9, 0x4992, {0xA1, 0xEC, 0xEF, 0x99, 0x6E, 0x04, 0x22, 0xD4}};
// {A910187F-0C7A-45AC-92CC-59EDAFB77B53}
constexpr GUID kClsidSpObjectTokenCategory = {
    0xA910187F, 0x0C7A, 0x45AC, {0x92, 0xCC, 0x59, 0xED, 0xAF, 0xB7, 0x7B, 0x53}};
// {2D3D3845-39AF-4850-BBF9-40B49780011D}
constexpr GUID kIidISpObjectTokenCategory = {
    0x2D3D3845, 0x39AF, 0x4850, {0xBB, 0xF9, 0x40, 0xB4, 0x97, 0x80, 0x01, 0x1D}};
// {3BEE4890-4FE9-4A37-8C1E-5E7E12791C1F}
constexpr GUID kClsidSpSharedRecognizer = {
    0x3BEE4890, 0x4FE9, 0x4A37, {0x8C, 0x1E, 0x5E, 0x7E, 0x12, 0x79, 0x1C, 0x1F}};
// {41B89B6B-9399-11D2-9623-00C04F8EE628}
constexpr GUID kClsidSpInprocRecognizer = {
    0x41B89B6B, 0x9399, 0x11D2, {0x96, 0x23, 0x00, 0xC0, 0x4F, 0x8E, 0xE6, 0x28}};
// {C2B5F241-DAA0-4507-9E16-5A1EAA2B7A5C}
constexpr GUID kIidISpRecognizer = {
    0xC2B5F241, 0xDAA0, 0x4507, {0x9E, 0x16, 0x5A, 0x1E, 0xAA, 0x2B, 0x7A, 0x5C}};
// {EF411752-3736-4CB4-9C8C-8EF4CCB58EFE}
constexpr GUID kClsidSpObjectToken = {
    0xEF411752, 0x3736, 0x4CB4, {0x9C, 0x8C, 0x8E, 0xF4, 0xCC, 0xB5, 0x8E, 0xFE}};
// {14056589-E16C-11D2-BB90-00C04F8EE6C0}
constexpr GUID kIidISpObjectToken = {
    0x14056589, 0xE16C, 0x11D2, {0xBB, 0x90, 0x00, 0xC0, 0x4F, 0x8E, 0xE6, 0xC0}};
// {C05C768F-FAE8-4EC2-8E07-338321C12452}
constexpr GUID kIidISpAudio = {
    0xC05C768F, 0xFAE8, 0x4EC2, {0x8E, 0x07, 0x33, 0x83, 0x21, 0xC1, 0x24, 0x52}};
// {00000000-0000-0000-C000-000000000046}
constexpr GUID kIidIUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000001-0000-0000-C000-000000000046}
constexpr GUID kIidIClassFactory = {
    0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

constexpr wchar_t kVoicesCategory[] = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices";
constexpr wchar_t kRecognizersCategory[] =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Recognizers";
constexpr wchar_t kAudioInputCategory[] =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\AudioInput";

// The classes the stand-in serves, with the names its log gives them.
struct ServedClass {
  const GUID* classId;
  const char* name;
};
constexpr ServedClass kServedClasses[] = {
    {&kClsidSpVoice, "SpVoice"},
    {&kClsidSpObjectTokenCategory, "SpObjectTokenCategory"},
    {&kClsidSpObjectToken, "SpObjectToken"},
    {&kClsidSpSharedRecognizer, "SpSharedRecognizer"},
    {&kClsidSpInprocRecognizer, "SpInprocRecognizer"},
};

}  // namespace standin
