// How a test talks to the SAPI stand-in inside the program under test. The
// test sets the environment before it starts the program (the program's
// process inherits it) and later sends commands to the stand-in's message-only
// window.
#pragma once

// File every call is appended to, one line per call, UTF-8. Required: the
// stand-in logs nothing without it.
#define QIDUO_SAPI_STANDIN_LOG L"QIDUO_SAPI_LOG"
// Calls to fail from the start: '|'-separated prefixes of log lines; a call
// whose line starts with one of them answers E_FAIL.
#define QIDUO_SAPI_STANDIN_FAIL L"QIDUO_SAPI_FAIL"
// Milliseconds ISpVoice::Speak holds the caller before it returns, standing
// for an engine that is slow to queue.
#define QIDUO_SAPI_STANDIN_SPEAK_HOLD L"QIDUO_SAPI_SPEAK_HOLD_MS"

// Class of the stand-in's message-only window (FindWindowExW(HWND_MESSAGE)).
#define QIDUO_SAPI_STANDIN_WINDOW_CLASS L"QiduoSapiStandInControl"
// Class of the window it shows for ISpRecognizer::DisplayUI.
#define QIDUO_SAPI_STANDIN_TRAINING_CLASS L"QiduoSapiStandInTraining"

// WM_COPYDATA's dwData for a command; lpData is the command in UTF-8, not
// terminated:
//   "fail P1|P2"       fail the calls whose log lines start with P1 or P2
//                      from now on ("fail" alone fails nothing)
//   "recognize TEXT"   queue a recognition whose result reads TEXT
//   "event N"          queue event N without data
//   "event-result N"   queue event N carrying a recognition result
//   "live"             answer the number of objects still referenced
// Queued events go to the newest context that has a notify window, which
// gets its message posted. The answer is 1 when an event was queued, 0 when
// there was no such context; for "live" the count; for "fail" 1.
#define QIDUO_SAPI_STANDIN_COMMAND 0x51534150UL
