#include "standin_log.h"

#include <objbase.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "standin_ids.h"
#include "standin_protocol.h"

namespace standin {

namespace {

std::vector<std::string>& failures() {
  static std::vector<std::string> list = [] {
    std::vector<std::string> fromStart;
    const std::string text = utf8(environment(QIDUO_SAPI_STANDIN_FAIL).c_str());
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
      const std::size_t end = text.find('|', start);
      const std::string part = text.substr(start, end == std::string::npos ? end : end - start);
      if (!part.empty()) fromStart.push_back(part);
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return fromStart;
  }();
  return list;
}

}  // namespace

std::wstring environment(const wchar_t* name) {
  wchar_t value[2048] = {};
  const DWORD length = GetEnvironmentVariableW(name, value, 2048);
  if (length == 0 || length >= 2048) return {};
  return value;
}

void logLine(const std::string& line) {
  static const std::wstring path = environment(QIDUO_SAPI_STANDIN_LOG);
  if (path.empty()) return;
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

HRESULT logCall(const std::string& line) {
  for (const std::string& prefix : failures()) {
    if (line.compare(0, prefix.size(), prefix) == 0) {
      logLine(line + " -> FAILED");
      return E_FAIL;
    }
  }
  logLine(line);
  return S_OK;
}

void setFailures(const std::string& prefixes) {
  failures().clear();
  std::size_t start = 0;
  while (start < prefixes.size()) {
    std::size_t end = prefixes.find('|', start);
    if (end == std::string::npos) end = prefixes.size();
    if (end > start) failures().push_back(prefixes.substr(start, end - start));
    start = end + 1;
  }
  logLine("test: fail \"" + prefixes + "\"");
}

std::string utf8(const wchar_t* text) {
  if (text == nullptr || *text == 0) return {};
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), bytes, nullptr, nullptr);
  out.resize(out.size() - 1);  // the terminator
  return out;
}

std::string quoted(const wchar_t* text) {
  if (text == nullptr) return "null";
  return "\"" + utf8(text) + "\"";
}

std::string hex(unsigned long long value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", value);
  return text;
}

std::string handle(const void* pointer) {
  if (pointer == nullptr) return "null";
  return hex(reinterpret_cast<unsigned long long>(pointer));
}

std::string guidName(const GUID& id) {
  struct Named {
    const GUID* id;
    const char* name;
  };
  static const Named kNames[] = {
      {&kIidISpVoice, "ISpVoice"},
      {&kIidISpObjectTokenCategory, "ISpObjectTokenCategory"},
      {&kIidISpRecognizer, "ISpRecognizer"},
      {&kIidISpObjectToken, "ISpObjectToken"},
      {&kIidISpAudio, "ISpAudio"},
      {&kIidIUnknown, "IUnknown"},
      {&kIidIClassFactory, "IClassFactory"},
  };
  for (const Named& named : kNames) {
    if (IsEqualGUID(*named.id, id)) return named.name;
  }
  char text[64];
  std::snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", id.Data1,
                id.Data2, id.Data3, id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3], id.Data4[4],
                id.Data4[5], id.Data4[6], id.Data4[7]);
  return text;
}

wchar_t* coTaskCopy(const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  auto* copy = static_cast<wchar_t*>(CoTaskMemAlloc(bytes));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), bytes);
  return copy;
}

}  // namespace standin
