// The quick look of the start-up check, against a folder laid out as a
// desktop's: espeak-ng's data, a sound server's socket, and what a user or a
// test may set instead.
#include "platform/linux/speech/usual_places.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "platform/linux/loading/espeak_api.h"
#include "process_speech.h"

namespace {

using espeak_speech::engineAndServerAtUsualPlaces;
using espeak_speech::UsualPlaces;

// Each test gets its own scratch folder under /tmp. It holds one complete engine data folder and
// one lacking "intonations", two places with a socket named native, a plain file, a home with an
// espeak-ng-data folder and one without. TearDown deletes the whole tree.
class UsualPlacesTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the XXXXXX in place, so pattern then holds the created folder's path.
    char pattern[] = "/tmp/qiduo-places.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    makeEngineData("data", {"phontab", "phonindex", "phondata", "intonations"});
    // Lacks "intonations"; only the "data with a file missing" case uses it, and it expects false.
    makeEngineData("partial-data", {"phontab", "phonindex", "phondata"});
    makeFolder("session");
    makeFolder("session/pulse");
    // session/pulse/native is where the cases expect a server socket when XDG_RUNTIME_DIR points
    // at "session".
    makeSocket("session/pulse/native");
    makeFolder("pulse-runtime");
    makeSocket("pulse-runtime/native");
    // A regular file, not a socket, for the case that names it in PULSE_SERVER.
    std::ofstream(root_ + "/not-a-socket") << "x";
    makeFolder("home-with-data");
    // An espeak-ng-data folder under HOME, which the case with a user's own data expects to make
    // the look answer false.
    makeFolder("home-with-data/espeak-ng-data");
    makeFolder("plain-home");
  }
  void TearDown() override {
    const std::string command = "rm -rf '" + root_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  // Folders are owner-only; mkdir fails on a name that already exists.
  void makeFolder(const std::string& name) { ASSERT_EQ(mkdir(path(name).c_str(), 0700), 0); }
  void makeEngineData(const std::string& name, std::initializer_list<const char*> files) {
    makeFolder(name);
    for (const char* file : files) std::ofstream(path(name) + "/" + file) << "data";
  }
  // Binding a Unix stream socket leaves a socket file at the path. There is no listen or accept,
  // so only the file's presence and type matter.
  void makeSocket(const std::string& name) {
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string where = path(name);
    // sun_path must hold the path and its terminating NUL, hence the strict less-than; the memcpy
    // copies that NUL too.
    ASSERT_LT(where.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, where.c_str(), where.size() + 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(listener);  // the socket file stays, as a server's does
  }
  std::string path(const std::string& name) const { return root_ + "/" + name; }

  std::string root_;
};

TEST_F(UsualPlacesTest, AnswersOnlyWhenDataAndServerAreWhereADesktopKeepsThem) {
  struct Case {
    const char* what;
    std::map<std::string, std::string>
        environment;            // values relative to the folder when they start with '@'
    const char* dataDirectory;  // relative to the folder
    bool found;
  };
  // PULSE_SERVER, once set, decides on its own. A missing socket or an empty value gives false
  // even though the session's socket exists, and so do a tcp address or a list of servers.
  // ESPEAK_DATA_PATH set, or a HOME holding its own engine data, also gives false.
  const Case cases[] = {
      {"a desktop session's own server", {{"XDG_RUNTIME_DIR", "@session"}}, "data", true},
      {"PULSE_SERVER naming a local socket",
       {{"PULSE_SERVER", "unix:@session/pulse/native"}},
       "data",
       true},
      {"PULSE_SERVER as a bare path", {{"PULSE_SERVER", "@session/pulse/native"}}, "data", true},
      {"PULSE_RUNTIME_PATH", {{"PULSE_RUNTIME_PATH", "@pulse-runtime"}}, "data", true},
      {"PULSE_SERVER comes before the session's socket",
       {{"PULSE_SERVER", "unix:@no-such-socket"}, {"XDG_RUNTIME_DIR", "@session"}},
       "data",
       false},
      {"a server over the network", {{"PULSE_SERVER", "tcp:localhost:4713"}}, "data", false},
      {"a list of servers",
       {{"PULSE_SERVER", "unix:@session/pulse/native unix:@pulse-runtime/native"}},
       "data",
       false},
      {"a file that is no socket", {{"PULSE_SERVER", "unix:@not-a-socket"}}, "data", false},
      {"an empty PULSE_SERVER",
       {{"PULSE_SERVER", ""}, {"XDG_RUNTIME_DIR", "@session"}},
       "data",
       false},
      {"no server anywhere", {}, "data", false},
      {"a session without a server", {{"XDG_RUNTIME_DIR", "@plain-home"}}, "data", false},
      {"espeak-ng pointed elsewhere",
       {{"XDG_RUNTIME_DIR", "@session"}, {"ESPEAK_DATA_PATH", "@data"}},
       "data",
       false},
      {"a user's own espeak-ng data",
       {{"XDG_RUNTIME_DIR", "@session"}, {"HOME", "@home-with-data"}},
       "data",
       false},
      {"a home without one",
       {{"XDG_RUNTIME_DIR", "@session"}, {"HOME", "@plain-home"}},
       "data",
       true},
      {"data with a file missing", {{"XDG_RUNTIME_DIR", "@session"}}, "partial-data", false},
      {"no data folder", {{"XDG_RUNTIME_DIR", "@session"}}, "no-such-folder", false},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> environment;
    for (const auto& [name, value] : c.environment) {
      std::string resolved = value;
      // Every '@' becomes the folder path plus a slash, e.g. "unix:@a unix:@b" becomes
      // "unix:ROOT/a unix:ROOT/b". The next search starts where the inserted text begins; the
      // mkdtemp path holds no '@', so it finds only later ones.
      for (std::size_t at = resolved.find('@'); at != std::string::npos;
           at = resolved.find('@', at)) {
        resolved.replace(at, 1, root_ + "/");
      }
      environment[name] = resolved;
    }
    // The lookup answers nullptr for names the case does not set. The returned pointers point into
    // this iteration's map, which outlives the call at 525.
    const UsualPlaces places{[&environment](const char* name) -> const char* {
                               const auto it = environment.find(name);
                               return it == environment.end() ? nullptr : it->second.c_str();
                             },
                             path(c.dataDirectory)};
    // c.what names the failing case in the message.
    EXPECT_EQ(engineAndServerAtUsualPlaces(places), c.found) << c.what;
  }
}

TEST(BuiltInEngineDataTest, IsTheFolderThisSystemsEspeakNgReports) {
  // The build's idea of the folder must be the installed engine's own, or the
  // quick look never answers and every start-up pays for the full check.
  // Asked as a desktop would ask it: nothing set by hand.
  unsetenv("ESPEAK_DATA_PATH");
  // These change the test binary's own environment for the rest of its run. HOME points at a
  // folder that does not exist, so no user data folder can be found there.
  setenv("HOME", "/nonexistent", 1);
  const EspeakApi* engine = processLibraries().espeak();
  ASSERT_NE(engine, nullptr) << "espeak-ng is not installed";
  // With a null path the engine settles on its default data folder; espeak_Info then reports that
  // folder through its out parameter.
  engine->espeak_ng_InitializePath(nullptr);
  const char* reported = nullptr;
  engine->espeak_Info(&reported);
  ASSERT_NE(reported, nullptr);
  // Compares the built-in folder with the engine's report as text.
  EXPECT_EQ(espeak_speech::builtInEngineDataDirectory(), reported);
}

}  // namespace
