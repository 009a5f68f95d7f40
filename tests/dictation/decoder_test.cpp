// The decoder and the decode loop that dictation uses, fed with recordings.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/dictation/acoustic_models.h"
#include "platform/linux/dictation/decode_loop.h"
#include "platform/linux/loading/linux_libraries.h"

namespace {

const std::string kTestData = QIDUO_POCKETSPHINX_TESTDATA;

// A recording of 16 kHz mono 16-bit samples, read as the microphone would
// deliver it, in the chunks the loop asks for.
class FileSource : public AudioSource {
 public:
  // The file is opened in binary mode and a failed open is not an error here; callers check
  // opened() before decoding.
  explicit FileSource(const std::string& path) : in_(path, std::ios::binary) {}
  bool opened() const { return in_.is_open(); }
  // Reads count*2 bytes and returns the number of whole samples got. For example, asking for 1024
  // samples with 300 bytes left returns 150, and at end of file it returns 0. An odd trailing byte
  // is dropped by the division. Every call is counted, including ones that return nothing.
  long read(std::int16_t* samples, std::size_t count) override {
    ++reads;
    in_.read(reinterpret_cast<char*>(samples), static_cast<std::streamsize>(count * 2));
    return static_cast<long>(in_.gcount() / 2);
  }
  // Call count, so a test can prove the loop never touched the source.
  int reads = 0;

 private:
  std::ifstream in_;
};

// Audio that fails after a number of chunks of silence.
class FailingSource : public AudioSource {
 public:
  // Returns count zero samples for the first ten calls, then -1. The post-decrement leaves left at
  // -1 after the failing call. Any later call would see -1, not 0, and so would return silence
  // again and drop left to -2.
  long read(std::int16_t* samples, std::size_t count) override {
    if (left-- == 0) return -1;
    for (std::size_t i = 0; i < count; ++i) samples[i] = 0;
    return static_cast<long>(count);
  }
  // The number of successful reads before the failure.
  int left = 10;
};

// pocketsphinx, loaded by the first decoder, for the whole test program.
LinuxLibraries& libraries() {
  // The static local is built on the first call and kept until the program exits, so every suite
  // and test shares one loaded library.
  static LinuxLibraries loaded;
  return loaded;
}

AcousticModel englishModel() {
  AcousticModel model;
  // Language 1 asks for English. A missing model records a failure but still returns the untouched
  // model, so later tests fail rather than crash.
  EXPECT_TRUE(chooseModel(installedModels(defaultModelRoots()), 1, model));
  return model;
}

class DecoderTest : public testing::Test {
 protected:
  // Loading takes half a second and 100 MB: once for all cases.
  static void SetUpTestSuite() {
    const auto begin = std::chrono::steady_clock::now();
    // This is built once per suite and freed in TearDownTestSuite, so every case in the suite
    // decodes with the same decoder.
    decoder = new Decoder(libraries(), englishModel());
    const auto took = std::chrono::steady_clock::now() - begin;
    std::printf("en-us decoder loaded in %lld ms\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
  }
  static void TearDownTestSuite() {
    delete decoder;
    decoder = nullptr;
  }
  // The loop runs to its end on this thread. The stop flag is fixed before the call, so passing
  // stopped as true means the stop request is already present when the loop begins.
  static std::vector<std::string> decode(AudioSource& source, bool stopped = false) {
    std::vector<std::string> heard;
    const std::atomic<bool> stop{stopped};
    decodeUtterances(*decoder, source, stop,
                     [&heard](const std::string& u) { heard.push_back(u); });
    return heard;
  }
  static Decoder* decoder;
};

Decoder* DecoderTest::decoder = nullptr;

TEST_F(DecoderTest, RecognisesRecordedSpeech) {
  ASSERT_TRUE(decoder->loaded());
  struct Case {
    const char* file;
    const char* words;
  };
  for (Case c : {Case{"goforward.raw", "go forward ten meters"},
                 Case{"something.raw", "go somewhere and do something"}}) {
    FileSource source(kTestData + "/" + c.file);
    ASSERT_TRUE(source.opened()) << c.file;
    std::string all;
    // The decoder may split one recording into several utterances. They are joined with single
    // spaces before the comparison, so how the speech is split does not matter.
    for (const std::string& utterance : decode(source)) all += (all.empty() ? "" : " ") + utterance;
    EXPECT_EQ(all, c.words) << c.file;
  }
}

TEST_F(DecoderTest, AStopRequestOrAFailingSourceEndsTheLoopAndDropsTheHalfHeard) {
  FileSource stopped(kTestData + "/goforward.raw");
  EXPECT_TRUE(decode(stopped, true).empty());
  // With the stop already set, the loop must return before its first read.
  EXPECT_EQ(stopped.reads, 0);

  FailingSource failing;
  EXPECT_TRUE(decode(failing).empty());
  // A value of -1 means exactly one failing read happened after the ten good ones.
  EXPECT_EQ(failing.left, -1);  // it was read until it failed, and no further

  // The decoder is fit for the next session after either.
  FileSource again(kTestData + "/goforward.raw");
  EXPECT_EQ(decode(again), std::vector<std::string>{"go forward ten meters"});
}

TEST(DecoderLoadTest, AnIncompleteModelGivesNoDecoderAndTheLoopDoesNothing) {
  AcousticModel broken = englishModel();
  // An acoustic model folder that does not exist makes the load fail while lm and dict stay valid.
  broken.hmm = "/nonexistent";
  Decoder decoder(libraries(), broken);
  EXPECT_FALSE(decoder.loaded());
  FileSource source(kTestData + "/goforward.raw");
  const std::atomic<bool> stop{false};
  decodeUtterances(decoder, source, stop, [](const std::string& u) { ADD_FAILURE() << u; });
  EXPECT_EQ(source.reads, 0);
  EXPECT_TRUE(decoder.endUtterance().empty());
}

// Model folders in a scratch root.
class ModelChoiceTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qiduo-models-XXXXXX";
    // mkdtemp rewrites the XXXXXX in pattern in place, so pattern holds the created path.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    // The path is single-quoted for the shell and comes only from mkdtemp.
    const std::string command = "rm -rf '" + root_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
  void touch(const std::string& path) {
    std::string folder;
    // Creates each parent in turn. For "a/b/c" this makes root/a, then root/a/b. mkdir failing on
    // a folder that already exists is ignored.
    for (std::size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
      folder = root_ + "/" + path.substr(0, slash);
      mkdir(folder.c_str(), 0755);
    }
    // Writes one byte, so the file exists and is not empty.
    std::ofstream(root_ + "/" + path) << "x";
  }
  // A complete model as pocketsphinx lays it out.
  void install(const std::string& name) {
    touch(name + "/" + name + "/mdef");
    touch(name + "/" + name + ".lm.bin");
    touch(name + "/" + name + ".dict");
  }
  std::string chosen(int language) {
    AcousticModel model;
    return chooseModel(installedModels({root_}), language, model) ? model.name : "<none>";
  }
  std::string root_;
};

TEST_F(ModelChoiceTest, ChineseFirstForZeroUsEnglishForOneDefaultOtherwise) {
  struct Case {
    std::vector<std::string> installed;
    const char* forChinese;
    const char* forEnglish;
  };
  const Case cases[] = {
      {{"en-us"}, "en-us", "en-us"},
      {{"en-us", "zh-cn"}, "zh-cn", "en-us"},
      {{"cmn-5.2", "en-us"}, "cmn-5.2", "en-us"},
      {{"en-gb", "en-us", "fr-fr"}, "en-us", "en-us"},
      {{"en-gb", "fr-fr"}, "<none>", "en-gb"},
      {{"fr-fr"}, "<none>", "<none>"},
      {{}, "<none>", "<none>"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh scratch root, so no model from an earlier case is left behind.
    TearDown();
    SetUp();
    for (const std::string& name : c.installed) install(name);
    EXPECT_EQ(chosen(0), c.forChinese) << testing::PrintToString(c.installed);
    EXPECT_EQ(chosen(1), c.forEnglish) << testing::PrintToString(c.installed);
  }
}

TEST_F(ModelChoiceTest, FindsTheFilesOfAModelAndSkipsIncompleteOnes) {
  // The Debian layout: a phone-loop model beside the word one, a differently named dictionary.
  touch("en-us/en-us/mdef");
  touch("en-us/en-us-phone.lm.bin");
  touch("en-us/en-us.lm.bin");
  touch("en-us/cmudict-en-us.dict");
  // Own names throughout, an older language model format.
  touch("zh_broadcast/acoustic/mdef");
  touch("zh_broadcast/zh_broadcast_64000.DMP");
  touch("zh_broadcast/zh_broadcast.dic");
  // No dictionary, and no acoustic model.
  touch("zh-cn/zh-cn/mdef");
  touch("zh-cn/zh-cn.lm.bin");
  touch("cmn/cmn.lm.bin");
  touch("cmn/cmn.dict");

  // A root that does not exist is skipped. zh-cn lacks a dictionary and cmn lacks mdef, so only
  // two models remain.
  const std::vector<AcousticModel> models = installedModels({root_ + "/missing", root_});
  ASSERT_EQ(models.size(), 2u);
  EXPECT_EQ(models[0].name, "en-us");
  EXPECT_EQ(models[0].hmm, root_ + "/en-us/en-us");
  EXPECT_EQ(models[0].lm, root_ + "/en-us/en-us.lm.bin");
  EXPECT_EQ(models[0].dict, root_ + "/en-us/cmudict-en-us.dict");
  EXPECT_EQ(models[1].name, "zh_broadcast");
  EXPECT_EQ(models[1].hmm, root_ + "/zh_broadcast/acoustic");
  EXPECT_EQ(models[1].lm, root_ + "/zh_broadcast/zh_broadcast_64000.DMP");
  EXPECT_EQ(models[1].dict, root_ + "/zh_broadcast/zh_broadcast.dic");
  // A Mandarin model under its own name is still picked for language 0.
  EXPECT_EQ(chosen(0), "zh_broadcast");
}

TEST(InstalledModelsTest, TheDistributionsEnglishModelIsFound) {
  AcousticModel model;
  ASSERT_TRUE(chooseModel(installedModels(defaultModelRoots()), 0, model));
  EXPECT_EQ(model.name, "en-us");  // no Mandarin model is packaged: the default stands in
  // Compares only the dictionary's file name, the part after the last slash, so the test holds
  // wherever the distribution roots are.
  EXPECT_EQ(model.dict.substr(model.dict.rfind('/') + 1), "cmudict-en-us.dict");
}

}  // namespace
