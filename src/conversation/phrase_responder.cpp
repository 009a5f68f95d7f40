#include "conversation/phrase_responder.h"

#include "conversation/notices.h"
#include "conversation/phrase_table.h"
#include "speech/voice.h"

namespace {

constexpr int kPlainText = 0;

// Queues the reply and returns at once; silent when there is no Voice.
void speakReply(TextValue reply) {
  Voice* voice = programVoice();
  if (voice != nullptr) speak(*voice, kPlainText, reply);
}

void answer(const PhraseEntry& row) {
  if (row.buildReply == nullptr) {
    showNotice(row.reply);
    speakReply(row.reply);
  } else {
    // Built again after the notice, so the speech tells the time at which the
    // notice was dismissed.
    const TextValue shown = row.buildReply();
    showNotice(shown);
    releaseText(shown);
    const TextValue spoken = row.buildReply();
    speakReply(spoken);
    releaseText(spoken);
  }
  if (row.site != nullptr) openWebSite(row.site);
}

}  // namespace

void PhraseResponder(TypedTextReader read) {
  // Every row reads the box again: a match does not end the run.
  for (const PhraseEntry& row : phraseTable().rows) {
    const TextValue typed = read();
    const int order = compareTexts(typed, row.phrase);
    releaseText(typed);
    if (order == 0) answer(row);
  }
}
