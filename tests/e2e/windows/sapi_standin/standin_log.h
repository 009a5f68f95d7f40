// The stand-in's call log and its list of calls to fail.
#pragma once

#include <windows.h>

#include <string>

namespace standin {

// Appends one line to the log file (opened for each line, so the test can
// read it at any time).
void logLine(const std::string& line);

// Logs the call's line and answers E_FAIL when the test asked for it to
// fail (the line then ends in " -> FAILED"), else S_OK.
HRESULT logCall(const std::string& line);

// Replaces the calls to fail: '|'-separated prefixes of log lines.
void setFailures(const std::string& prefixes);

// Text for the log: UTF-8 in double quotes, or null.
std::string quoted(const wchar_t* text);
std::string utf8(const wchar_t* text);
std::string hex(unsigned long long value);
std::string handle(const void* pointer);
std::string guidName(const GUID& id);

// A copy for the caller, freed with CoTaskMemFree.
wchar_t* coTaskCopy(const std::wstring& text);

// The program's environment variable, empty when unset.
std::wstring environment(const wchar_t* name);

}  // namespace standin
