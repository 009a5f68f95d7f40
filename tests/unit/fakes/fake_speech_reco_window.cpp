#include "fakes/fake_speech_reco_window.h"

namespace fakes {

void FakeRecognitionWindow::setMessageHandler(RecognitionMessageHandler* newHandler) {
  handler = newHandler;
}

}  // namespace fakes
