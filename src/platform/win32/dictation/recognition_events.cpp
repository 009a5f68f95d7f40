/*
 * Frees SAPI event payloads, turns recognition results into GBK TextValues and drains a
 * recognizer's event queue into a RecognitionSink. The drain reuses one SpeechEvent, whose put
 * frees the previous payload.
 */
#include "platform/win32/dictation/recognition_events.h"

#include <cstring>

#include "platform/win32/handles.h"
#include "platform/win32/sapi/tokens.h"

void clearSpeechEvent(SPEVENT& event) {
  if (event.lParam != 0) {
    switch (event.elParamType) {
      case SPET_LPARAM_IS_POINTER:
      case SPET_LPARAM_IS_STRING:
        CoTaskMemFree(reinterpret_cast<void*>(event.lParam));
        break;
      case SPET_LPARAM_IS_TOKEN:
      case SPET_LPARAM_IS_OBJECT:
        reinterpret_cast<IUnknown*>(event.lParam)->Release();
        break;
      case SPET_LPARAM_IS_UNDEFINED:
        break;
    }
  }
  // Zeroing leaves lParam at 0, so clearing the same event again frees nothing.
  std::memset(&event, 0, sizeof event);
}

TextValue recognizedText(ISpPhrase* result) {
  CoTaskMemText text;
  if (result == nullptr ||
      FAILED(result->GetText(SP_GETWHOLEPHRASE, SP_GETWHOLEPHRASE, TRUE, text.put(), nullptr))) {
    text.reset();
  }
  const std::string gbk = sapiTextToGbk(text.get());
  return copyToText(gbk.data(), gbk.size());
}

SpeechEvent::SpeechEvent() { std::memset(&event_, 0, sizeof event_); }

void drainRecognitionEvents(const std::function<ISpEventSource*()>& source, RecognitionSink& sink) {
  SpeechEvent event;
  for (ISpEventSource* events = source(); events != nullptr; events = source()) {
    if (events->GetEvents(1, event.put(), nullptr) != S_OK) break;
    // Other events are skipped; their payload is freed by the next put.
    if (static_cast<unsigned>(event.get().eEventId) != SPEI_RECOGNITION) continue;
    // A recognition carries its ISpRecoResult, an ISpPhrase, in lParam.
    auto* result = reinterpret_cast<ISpRecoResult*>(event.get().lParam);
    TextValue text = recognizedText(result);
    sink.onRecognized(text);
    // The text is released once the sink returns, so a sink has to copy whatever it keeps.
    releaseText(text);
  }
}
