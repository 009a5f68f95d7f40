// Fakes of the platform's interfaces for unit tests. Each records what the
// program did, in one shared journal, so tests can check the order of effects.
#pragma once

#include <string>
#include <vector>

#include "base/dictation_engine.h"
#include "base/local_time.h"
#include "base/platform_services.h"
#include "base/speech_synthesizer.h"
#include "base/text_encoding.h"
#include "base/window_system.h"

namespace fakes {

// "notice:我是奇朵", "speak:我是奇朵", "open:http://...", "read", ... in UTF-8.
using Journal = std::vector<std::string>;

class FakeWindowSystem : public WindowSystem {
 public:
  explicit FakeWindowSystem(Journal& journal) : journal_(journal) {}
  void preparePlatform() override { journal_.push_back("prepare"); }
  void shutDownPlatform() override { journal_.push_back("shut down"); }
  bool createWindow(const WindowDescription&) override {
    journal_.push_back("create");
    exists_ = !failCreate;
    return !failCreate;
  }
  bool windowExists(std::uint32_t) const override { return exists_; }
  void showWindow(std::uint32_t) override { journal_.push_back("show"); }
  void runEventLoop() override { journal_.push_back("loop"); }
  TextValue readControlText(std::uint32_t, std::uint32_t) override {
    journal_.push_back("read");
    return copyToText(editText.data(), editText.size());
  }
  // Every window of the fake keeps its control instances here, from
  // createWindow until the test ends, even once destroyWindow has run.
  ControlInstances* controlInstances(std::uint32_t) override { return &instances; }
  // The window is no longer a window; its instances stay until deleted.
  void destroyWindow() { exists_ = false; }

  std::string editText;  // GBK
  bool failCreate = false;
  ControlInstances instances;

 private:
  Journal& journal_;
  bool exists_ = false;
};

class FakeNotices : public NoticePresenter {
 public:
  explicit FakeNotices(Journal& journal) : journal_(journal) {}
  void showNotice(TextValue text) override {
    journal_.push_back("notice:" + gbkToUtf8(text));
    if (whileShown) whileShown();
  }
  // Runs while the notice is up, as the user would act meanwhile.
  void (*whileShown)() = nullptr;

 private:
  Journal& journal_;
};

class FakeBrowser : public WebBrowser {
 public:
  explicit FakeBrowser(Journal& journal) : journal_(journal) {}
  void openWebSite(TextValue url) override { journal_.push_back("open:" + gbkToUtf8(url)); }

 private:
  Journal& journal_;
};

// A clock that can be set, and can move on by itself on every reading.
class FakeClock : public Clock {
 public:
  LocalTime now() override {
    const LocalTime reading = time;
    if (onRead) onRead(time);
    return reading;
  }
  LocalTime time = {2018, 2, 28, 1, 49, 24};
  void (*onRead)(LocalTime& time) = nullptr;
};

class FakeEngineVoice : public EngineVoice {
 public:
  FakeEngineVoice(Journal& journal, int serial) : journal_(journal), serial_(serial) {}
  bool speakAsync(TextValue text) override {
    journal_.push_back("speak:" + gbkToUtf8(text));
    return accept;
  }
  int serial() const { return serial_; }
  bool accept = true;

 private:
  Journal& journal_;
  int serial_;
};

class FakeSynthesizer : public SpeechSynthesizer {
 public:
  explicit FakeSynthesizer(Journal& journal) : journal_(journal) {}
  EngineVoice* createEngineVoice() override {
    journal_.push_back("create voice");
    if (!available) return nullptr;
    ++live;
    return new FakeEngineVoice(journal_, ++created);
  }
  void destroyEngineVoice(EngineVoice* voice) override {
    journal_.push_back("destroy voice");
    --live;
    delete voice;
  }
  bool available = true;
  int created = 0;
  int live = 0;

 private:
  Journal& journal_;
};

class FakeDictationSession : public DictationSession {
 public:
  FakeDictationSession(Journal& journal, int& live, bool training)
      : journal_(journal), live_(live), training_(training) {
    ++live_;
  }
  ~FakeDictationSession() override {
    journal_.push_back("delete session");
    --live_;
  }
  bool showUserTraining() override {
    journal_.push_back("training");
    return training_;
  }
  void stop() override { journal_.push_back("stop"); }

 private:
  Journal& journal_;
  int& live_;
  bool training_;
};

// Journals "start:<language>,<engineKind>"; the sink of the last start is kept
// so a test can hand it recognitions as the engine would.
class FakeDictation : public DictationEngine {
 public:
  explicit FakeDictation(Journal& journal) : journal_(journal) {}
  DictationSession* start(int language, int engineKind, RecognitionSink& target) override {
    journal_.push_back("start:" + std::to_string(language) + "," + std::to_string(engineKind));
    if (!available) return nullptr;
    sink = &target;
    return new FakeDictationSession(journal_, live, hasTraining);
  }
  // Delivers a fresh copy of the GBK text (null when empty) and gives back
  // what the variable holds once the sink is done with it.
  TextValue recognize(const std::string& gbk) {
    TextValue text = copyToText(gbk.data(), gbk.size());
    sink->onRecognized(text);
    return text;
  }
  bool available = true;
  bool hasTraining = true;
  int live = 0;
  RecognitionSink* sink = nullptr;

 private:
  Journal& journal_;
};

// Puts the fakes into platformServices() for one test and takes them out after.
class FakePlatform {
 public:
  FakePlatform()
      : windows(journal),
        notices(journal),
        browser(journal),
        synthesizer(journal),
        dictation(journal) {
    PlatformServices& services = platformServices();
    saved_ = services;
    services.windows = &windows;
    services.notices = &notices;
    services.browser = &browser;
    services.clock = &clock;
    services.synthesizer = &synthesizer;
    services.dictation = &dictation;
  }
  ~FakePlatform() { platformServices() = saved_; }
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  Journal journal;
  FakeWindowSystem windows;
  FakeNotices notices;
  FakeBrowser browser;
  FakeClock clock;
  FakeSynthesizer synthesizer;
  FakeDictation dictation;

 private:
  PlatformServices saved_;
};

}  // namespace fakes
