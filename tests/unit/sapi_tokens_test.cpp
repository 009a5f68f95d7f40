/*
 * Tests the SAPI token helpers. tokenDescription reads a token's description for a UI language,
 * falling back to the token's default value. sapiTextToGbk converts SAPI's UTF-16 text to GBK. The
 * remaining helpers walk a token listing: visiting every token, stopping at the first match,
 * passing on each exact match, or choosing a Chinese voice. Fake tokens record which values were
 * read and count references, so each test checks both the order of reads and that each token the
 * listing handed out is released. The walks tested with unreadable descriptions pass over those
 * tokens instead of stopping.
 */
#include <gtest/gtest.h>

#include "base/text_encoding.h"
#include "fakes/fake_sapi.h"
#include "platform/win32/sapi/tokens.h"
#include "platform/win32/speech/voice_choice.h"

namespace {

using fakes::FakeToken;
using fakes::TokenListing;

// Languages given to tokenDescription. The value name read is the identifier in hexadecimal, upper
// case and without leading zeros: 0x0804 reads 804, 0x0409 reads 409 and 0x0C04 reads C04.
constexpr LANGID kSimplifiedChinese = 0x0804;
constexpr LANGID kUsEnglish = 0x0409;
constexpr LANGID kHongKongChinese = 0x0C04;

// One tokenDescription case: the token's stored values, the error each read returns when it is not
// S_OK, the language asked for, the expected result and description, and the value names read, in
// order.
struct DescriptionCase {
  const char* name;
  std::map<std::wstring, std::wstring> values;
  HRESULT failReads;
  LANGID language;
  HRESULT result;
  std::wstring description;
  std::vector<std::wstring> reads;
};

TEST(TokenDescriptionTest, ReadsTheUiLanguageValueElseTheDefaultOne) {
  // A not-found answer for the language value leads to a second read of the default value. Any
  // other error is returned at once, with no second read and no description.
  const DescriptionCase cases[] = {
      {"language value",
       {{L"804", L"中文女声"}, {L"", L"Chinese voice"}},
       S_OK,
       kSimplifiedChinese,
       S_OK,
       L"中文女声",
       {L"804"}},
      {"no leading zero",
       {{L"409", L"English name"}, {L"0409", L"padded"}},
       S_OK,
       kUsEnglish,
       S_OK,
       L"English name",
       {L"409"}},
      {"upper-case hex",
       {{L"C04", L"upper"}, {L"c04", L"lower"}},
       S_OK,
       kHongKongChinese,
       S_OK,
       L"upper",
       {L"C04"}},
      {"falls back to the default value",
       {{L"", L"Default name"}, {L"409", L"English"}},
       S_OK,
       kSimplifiedChinese,
       S_OK,
       L"Default name",
       {L"804", L"(default)"}},
      {"neither value",
       {{L"409", L"English"}},
       S_OK,
       kSimplifiedChinese,
       fakes::kSapiNotFound,
       L"",
       {L"804", L"(default)"}},
      // Only "not found" leads to the default value (Wine's tokens answer E_NOTIMPL).
      {"other failure",
       {{L"", L"Default name"}},
       E_NOTIMPL,
       kSimplifiedChinese,
       E_NOTIMPL,
       L"",
       {L"804"}},
  };
  for (const DescriptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeToken token(c.values);
    token.failReads = c.failReads;
    CoTaskMemText description;
    // The token's reference count must still be 1 afterwards, whatever the outcome.
    EXPECT_EQ(tokenDescription(&token, c.language, description), c.result);
    // The description stays null when nothing was found, so it is compared as empty.
    EXPECT_EQ(std::wstring(description.get() != nullptr ? description.get() : L""), c.description);
    EXPECT_EQ(token.reads, c.reads);
    EXPECT_EQ(token.references, 1);
  }
}

// Null converts to an empty string, ASCII passes through unchanged, and Chinese text goes through
// code page 936 and converts back to the same UTF-8.
TEST(SapiTextTest, ConvertsToGbkWithCodePage936) {
  EXPECT_EQ(sapiTextToGbk(nullptr), "");
  EXPECT_EQ(sapiTextToGbk(L"Microsoft Huihui"), "Microsoft Huihui");
  EXPECT_EQ(gbkToUtf8(sapiTextToGbk(L"中文 Voice").c_str()), "中文 Voice");
  EXPECT_EQ(sapiTextToGbk(L"中文"), "\xD6\xD0\xCE\xC4");
}

// Compared in full and with letter case, as the recognizer cases below show.
const std::string kChineseEngine = "Microsoft Simplified Chinese Recognizer v5.1";

TEST(TokenWalkTest, VisitsReadableTokensInOrderWithGbkDescriptions) {
  TokenListing listing({L"甲", std::nullopt, L"Voice B", L"中文"});
  std::vector<std::string> seen;
  // The callback returns true to go on. The unreadable second token is passed over, so three
  // descriptions are seen in listing order.
  visitTokens(listing.list(), kSimplifiedChinese, [&](ISpObjectToken*, const std::string& d) {
    seen.push_back(gbkToUtf8(d.c_str()));
    return true;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"甲", "Voice B", "中文"}));
  // Each token the listing handed out, the passed-over one included, must have been released.
  EXPECT_TRUE(listing.allReleased());
}

TEST(TokenWalkTest, FirstMatchStopsTheWalk) {
  TokenListing listing({L"one", L"two", L"two", L"three"});
  ComPtr<ISpObjectToken> found = firstTokenDescribed(
      listing.list(), kSimplifiedChinese, [](const std::string& d) { return d == "two"; });
  // The first "two", at index 1, is returned, and neither its duplicate at index 2 nor the token
  // after it is read.
  EXPECT_EQ(listing.indexOf(found.get()), 1);
  EXPECT_FALSE(listing.wasRead(2));
  EXPECT_FALSE(listing.wasRead(3));
  // found holds the last outstanding reference; resetting it lets allReleased pass.
  found.reset();
  EXPECT_TRUE(listing.allReleased());

  TokenListing empty(TokenListing::Descriptions{});
  // An empty listing yields a null pointer.
  EXPECT_FALSE(firstTokenDescribed(empty.list(), kSimplifiedChinese,
                                   [](const std::string&) { return true; }));
}

TEST(TokenWalkTest, EngineChosenByExactDescriptionLastMatchWins) {
  struct Case {
    const char* name;
    TokenListing::Descriptions listing;
    std::vector<int> used;  // tokens handed to SetRecognizer, in order
  };
  // Each exact match is passed to the callback in order. With two matches SetRecognizer is called
  // twice and the later token is the one left set. A lower-case copy, a trailing space or a
  // shorter version string never match.
  const Case cases[] = {
      {"only match", {L"Microsoft Simplified Chinese Recognizer v5.1"}, {0}},
      {"among others",
       {L"Microsoft English Recognizer v5.1", L"Microsoft Simplified Chinese Recognizer v5.1",
        L"Other"},
       {1}},
      {"several: every one, so the last counts",
       {L"Microsoft Simplified Chinese Recognizer v5.1", L"Microsoft English Recognizer v5.1",
        L"Microsoft Simplified Chinese Recognizer v5.1"},
       {0, 2}},
      {"letter case counts", {L"microsoft simplified chinese recognizer v5.1"}, {}},
      {"whole description only",
       {L"Microsoft Simplified Chinese Recognizer v5.1 ",
        L"Microsoft Simplified Chinese Recognizer v5"},
       {}},
      {"unreadable tokens passed over",
       {std::nullopt, L"Microsoft Simplified Chinese Recognizer v5.1", std::nullopt},
       {1}},
      {"empty listing", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TokenListing listing(c.listing);
    std::vector<int> used;
    forEachTokenDescribedExactly(
        listing.list(), kSimplifiedChinese, kChineseEngine,
        [&](ISpObjectToken* token) { used.push_back(listing.indexOf(token)); });
    EXPECT_EQ(used, c.used);
    EXPECT_TRUE(listing.allReleased());
  }
}

TEST(VoiceChoiceTest, FirstVoiceNamingChineseInAnyCaseOrInChinese) {
  struct Case {
    const char* name;
    TokenListing::Descriptions listing;
    int chosen;  // -1: SAPI's default voice stays
  };
  // The first description containing "chinese" in any letter case, or containing 中文, is chosen.
  // Near misses such as a misspelling or a split word give -1, meaning no token comes back.
  const Case cases[] = {
      {"after another voice",
       {L"Microsoft Zira - English", L"Microsoft Lili - Chinese (China)"},
       1},
      {"upper case", {L"ENGLISH VOICE", L"VOICE CHINESE"}, 1},
      {"mixed case", {L"ChInEsE"}, 0},
      {"中文", {L"英语女声", L"中文女声"}, 1},
      {"the first match wins", {L"Chinese A", L"中文 B", L"chinese C"}, 0},
      {"no match", {L"English", L"Chines", L"中 文", L"Sino voice"}, -1},
      {"unreadable descriptions are passed over", {std::nullopt, L"chinese"}, 1},
      {"empty listing", {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TokenListing listing(c.listing);
    ComPtr<ISpObjectToken> token = chineseVoiceToken(listing.list(), kSimplifiedChinese);
    EXPECT_EQ(listing.indexOf(token.get()), c.chosen);
    // No token after the chosen one may have been read, which shows the search stops at its first
    // match; the loop is skipped when nothing was chosen.
    for (std::size_t later = static_cast<std::size_t>(c.chosen) + 1;
         c.chosen >= 0 && later < c.listing.size(); ++later) {
      EXPECT_FALSE(listing.wasRead(later)) << "token " << later << " read after the match";
    }
    token.reset();
    EXPECT_TRUE(listing.allReleased());
  }
}

}  // namespace
