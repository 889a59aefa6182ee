// The host's font suite: the machine's fonts as fontconfig lists them, named as the text engine
// names them, a lenient find by name, and substitute keys for names the machine lacks.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "sdk/suites/ai_font.h"
#include "sdk/suites/ate_font.h"
#include "simhost/suites/font_faults.h"
#include "tests/simhost/host_suites_fixture.h"

namespace {

// The helpers wrap the suite calls that the tests repeat and check each error code themselves,
// without stopping the test, so the tests can compare plain values.
class FontSuiteTest : public pexa_test::HostSuitesTest {
 protected:
  void SetUp() override {
    fonts = Acquire<AIFontSuite>(kAIFontSuite, kAIFontSuiteVersion);
    ate = Acquire<ATEFontSuite>(kATEFontSuite, kATEFontSuiteVersion);
  }
  // Searches with option 1, by PostScript name. A failed search is reported and gives the null
  // key.
  AIFontKey Find(const char* name) {
    AIFontKey key = nullptr;
    EXPECT_EQ(fonts->FindFont(name, 1, 0, 0, &key), kNoErr) << name;
    return key;
  }
  std::string Name(AIFontKey key) {
    char name[1024] = {};
    EXPECT_EQ(fonts->GetFontName(key, name, sizeof name), kNoErr);
    return name;
  }
  bool Substitute(AIFontKey key) {
    // Starts at 2, so a call that wrote nothing would read as a substitute and fail where a real
    // font is expected.
    ASBoolean substitute = 2;
    EXPECT_EQ(fonts->IsSubstituteFont(key, &substitute), kNoErr);
    return substitute != 0;
  }
  // The PostScript name of the text engine's font of the key.
  std::string EngineName(AIFontKey key) {
    ATEFontRef font = nullptr;
    EXPECT_EQ(fonts->FontKeyToATEFont(key, &font), kNoErr);
    // A null font can come with kNoErr, so it is turned into a text that a test can compare.
    if (font == nullptr) return "(null)";
    char name[256] = {};
    EXPECT_EQ(ate->GetPostScriptName(font, name, sizeof name, nullptr), kATENoError);
    // The font reference is the caller's to release, which is done once the name has been copied
    // out.
    ate->Release(font);
    return name;
  }

  const AIFontSuite* fonts = nullptr;
  const ATEFontSuite* ate = nullptr;
};

TEST_F(FontSuiteTest, FindAnswersTheMachinesFontOrAMarkedSubstitute) {
  struct Case {
    const char* asked;
    const char* name;        // the key's name
    bool substitute;
    const char* engineFont;  // the text engine's font of the key
  };
  const Case cases[] = {
      {"DejaVuSans", "DejaVuSans", false, "DejaVuSans"},
      {"DejaVuSans-Bold", "DejaVuSans-Bold", false, "DejaVuSans-Bold"},
      // fontconfig ignores letter case: the host answers the font under its own name.
      {"dejavusans", "DejaVuSans", false, "DejaVuSans"},
      // A name the machine lacks keeps its name, is marked and is set in the fallback font.
      {"NoSuchFont-Regular", "NoSuchFont-Regular", true, "DejaVuSans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    AIFontKey key = Find(c.asked);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(Name(key), c.name);
    EXPECT_EQ(Substitute(key), c.substitute);
    EXPECT_EQ(EngineName(key), c.engineFont);
    EXPECT_EQ(Find(c.asked), key) << "a name answers one key";
  }
  EXPECT_EQ(Find("dejavusans"), Find("DejaVuSans"));
  // The substitute has a key of its own, although it is set in the same DejaVuSans.
  EXPECT_NE(Find("NoSuchFont-Regular"), Find("DejaVuSans"));
}

TEST_F(FontSuiteTest, TheListHoldsEveryFontconfigFontOnceUnderItsEngineName) {
  // A multiset, because different font files may carry the same PostScript name.
  std::multiset<std::string> expected;
  // An empty pattern matches every font; the object set below names the properties to fetch.
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_POSTSCRIPT_NAME, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  // A face is a file plus an index, since one collection file can hold several. emplace answers
  // false for a face already seen, which keeps repeats out.
  std::set<std::pair<std::string, int>> faces;
  for (int i = 0; set != nullptr && i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    FcChar8* ps = nullptr;
    int index = 0;
    FcPatternGetString(set->fonts[i], FC_FILE, 0, &file);
    FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
    // A pattern without a PostScript name is skipped, and since && stops there, its face is not
    // marked as seen.
    if (FcPatternGetString(set->fonts[i], FC_POSTSCRIPT_NAME, 0, &ps) == FcResultMatch &&
        faces.emplace(reinterpret_cast<const char*>(file), index).second)
      expected.insert(reinterpret_cast<const char*>(ps));
  }
  // The strings belong to the patterns in the set, so it can go only now that expected holds
  // copies.
  if (set != nullptr) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);

  int32_t count = -1;
  ASSERT_EQ(fonts->CountFonts(&count), kNoErr);
  std::multiset<std::string> listed;
  std::set<AIFontKey> keys;
  for (int32_t i = 0; i < count; ++i) {
    AIFontKey key = nullptr;
    ASSERT_EQ(fonts->IndexFontList(i, &key), kNoErr);
    keys.insert(key);
    listed.insert(Name(key));
    EXPECT_FALSE(Substitute(key));
    EXPECT_EQ(EngineName(key), Name(key));
  }
  EXPECT_EQ(listed, expected);
  // No two positions share a key. The names alone could not show this, since they may repeat.
  EXPECT_EQ(keys.size(), static_cast<size_t>(count));
  EXPECT_TRUE(keys.count(Find("DejaVuSans"))) << "find answers the listed key";
  EXPECT_FALSE(keys.count(Find("NoSuchFont-Regular")));
  AIFontKey key = nullptr;
  // Positions run from 0 to count - 1, so count is the first one past the end.
  EXPECT_EQ(fonts->IndexFontList(count, &key), kBadParameterCode);
  EXPECT_EQ(fonts->IndexFontList(-1, &key), kBadParameterCode);
}

TEST_F(FontSuiteTest, NamesAreCutToTheBufferAndBadArgumentsRefused) {
  AIFontKey key = Find("DejaVuSans");
  char name[4] = {'x', 'x', 'x', 'x'};
  ASSERT_EQ(fonts->GetFontName(key, name, sizeof name), kNoErr);
  // Four bytes hold three letters and the closing zero, and the x filling proves that the zero was
  // written.
  EXPECT_STREQ(name, "Dej");
  EXPECT_EQ(fonts->GetFontName(key, name, 0), kBadParameterCode);
  // The buffer's own address is no key, and the suite has to notice that.
  EXPECT_EQ(fonts->GetFontName(static_cast<AIFontKey>(static_cast<void*>(name)), name, sizeof name), kBadParameterCode);
  AIFontKey none = nullptr;
  EXPECT_EQ(fonts->FindFont("DejaVuSans", 2, 0, 0, &none), kBadParameterCode);
  EXPECT_EQ(fonts->FindFont("DejaVuSans", 1, 1, 0, &none), kBadParameterCode);
  EXPECT_EQ(fonts->FindFont("", 1, 0, 0, &none), kBadParameterCode);
  // None of the three refusals above wrote a key.
  EXPECT_EQ(none, nullptr);
  // Option 0 (not by PostScript name) resolves the same way.
  ASSERT_EQ(fonts->FindFont("DejaVu Sans", 0, 0, 0, &none), kNoErr);
  // The spaced family name leads to the same key as the PostScript name.
  EXPECT_EQ(none, key);
}

TEST_F(FontSuiteTest, FaultsChangeTheCountAndTheEngineFont) {
  // A reference to the host's own settings, so the suite's answers change as soon as a field is
  // written.
  simhost::FontFaults& faults = host().Service<simhost::FontFaults>();
  faults.count = 100001;
  int32_t count = 0;
  ASSERT_EQ(fonts->CountFonts(&count), kNoErr);
  EXPECT_EQ(count, 100001);
  faults.nullATEFont = true;
  // The key is still found; only its conversion to an engine font gives null, and without an
  // error.
  EXPECT_EQ(EngineName(Find("DejaVuSans")), "(null)");
  // Function 3 is GetFontName, as the call below shows. That call is made directly because Name()
  // expects kNoErr.
  host().Suites().SetFunctionFailure(kAIFontSuite, kAIFontSuiteVersion, 3, kCantCode);
  char name[8];
  EXPECT_EQ(fonts->GetFontName(Find("DejaVuSans"), name, sizeof name), kCantCode);
}

}  // namespace
