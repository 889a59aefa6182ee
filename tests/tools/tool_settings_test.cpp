// The selection tools' settings: the text form, the classic-locale numbers, the file in
// Documents\PexaData replaced atomically, and loading from the file, the host preference or the
// defaults, with each fault reported as a native error.
#include "tools/settings/tool_settings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <locale>
#include <string>
#include <vector>

#include "platform/win32sim/win32sim.h"
#include "sdk/suites/ai_preference.h"
#include "simhost/ui/preferences.h"
#include "tests/support/test_env.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;

// Checks how the selection tools' settings turn into text and back, and how they are stored and
// loaded. The first tests work on pure functions: parsing, formatting, the size filter and number
// handling under a foreign locale. The later ones run in a started plug-in, where a save writes a
// temporary file, moves it over the old one, adopts the new settings and then mirrors them to the
// host preference. A load goes the other way, from the file to the preference to the defaults.
// Faults are injected at single steps to show which state survives and what reaches the log.
ToolSettings Settings(int32_t mode, int32_t unit, double size, bool compound, bool clipping, bool reference) {
  ToolSettings s;
  s.mode = mode;
  s.unit = unit;
  s.size = size;
  s.compoundPath = compound;
  s.clippingGroup = clipping;
  s.preselectedReference = reference;
  return s;
}

// Compares the size with exact equality on purpose: a size that is written and read back must be
// the same double, not a close one.
bool SameSettings(const ToolSettings& a, const ToolSettings& b) {
  return a.mode == b.mode && a.unit == b.unit && a.size == b.size && a.compoundPath == b.compoundPath &&
         a.clippingGroup == b.clippingGroup && a.preselectedReference == b.preselectedReference;
}

// The first number is the version, followed by mode, unit and size. Version 2 adds the compound
// path flag, 3 the clipping group flag and 4 the preselected reference flag. A flag that an older
// version lacks takes its default: "1 2 2 3.5" yields false, true, false. A flag that the version
// requires may not be missing, so "3 0 0 1 1" fails on the clipping group.
TEST(ToolSettingsText, ParsesEveryVersionAndRefusesWhatDoesNotFit) {
  // The size limit is 1,000,000 for units 0 and 1 but lies between 352777.7 and 352777.8 for unit
  // 2, which fits the same length in points: 1,000,000 × 25.4 / 72 is about 352777.78. Trailing
  // blanks and a line end are accepted, but they count towards the 128 bytes: 13 characters of
  // text plus 115 spaces just fit.
  struct Case {
    std::string text;
    std::string error;
    ToolSettings expected;
  } cases[] = {
      {"1 2 2 3.5", "", Settings(2, 2, 3.5, false, true, false)},
      {"2 1 0 4 1", "", Settings(1, 0, 4, true, true, false)},
      {"3 0 1 2 0 0", "", Settings(0, 1, 2, false, false, false)},
      {"4 0 0 1 0 1 0\r\n", "", ToolSettings{}},
      {"4 0 0 1 0 1 0   ", "", ToolSettings{}},
      {"4 0 0 1 0 1 0 1", "Unsupported stored marquee settings", {}},
      {"4 0 0 1 0 2 0", "Invalid clipping group setting", {}},
      {"3 0 0 1 1", "Invalid clipping group setting", {}},
      {"4 0 0 1 3 1 0", "Invalid compound path setting", {}},
      {"4 0 0 1 0 1 x", "Invalid preselected reference setting", {}},
      {"4 3 0 1 0 1 0", "Unsupported stored marquee settings", {}},
      {"4 0 3 1 0 1 0", "Unsupported stored marquee settings", {}},
      {"4 0 0 0 0 1 0", "Unsupported stored marquee settings", {}},
      {"0 0 0 1", "Unsupported stored marquee settings", {}},
      {"5 0 0 1", "Unsupported stored marquee settings", {}},
      {"4 0 0 x", "Invalid stored marquee settings", {}},
      {"", "Invalid stored marquee settings", {}},
      {"4 0 0 1000000 0 1 0", "", Settings(0, 0, 1000000, false, true, false)},
      {"4 0 0 1000000.01 0 1 0", "Unsupported stored marquee settings", {}},
      {"4 0 1 1000000.01 0 1 0", "Unsupported stored marquee settings", {}},
      {"4 0 2 352777.7 0 1 0", "", Settings(0, 2, 352777.7, false, true, false)},
      {"4 0 2 352777.8 0 1 0", "Unsupported stored marquee settings", {}},
      {"4 0 0 1 0 1 0" + std::string(115, ' '), "", ToolSettings{}},  // 128 bytes
      {"4 0 0 1 0 1 0" + std::string(116, ' '), "Marquee settings are too long", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ToolSettings parsed;
    // `parsed` is compared just in the cases without an error, since a throw leaves it unassigned.
    const std::string error = ThrownMessage([&] { parsed = ParseToolSettings(c.text); });
    EXPECT_EQ(error, c.error);
    if (c.error.empty()) {
      EXPECT_TRUE(SameSettings(parsed, c.expected));
    }
  }
}

// Sizes are written with up to 17 significant digits, enough to recover any double exactly. That
// is why 0.1 appears as 0.10000000000000001, while 2.5, which is exact in binary, stays short.
TEST(ToolSettingsText, WritesVersionFourAndReadsItBackUnchanged) {
  struct Case {
    ToolSettings settings;
    std::string text;
  } cases[] = {
      {ToolSettings{}, "4 0 0 1 0 1 0"},
      {Settings(1, 2, 2.5, false, false, false), "4 1 2 2.5 0 0 0"},
      {Settings(2, 0, 0.1, false, true, false), "4 2 0 0.10000000000000001 0 1 0"},
      {Settings(1, 1, 1.0 / 3, true, false, true), "4 1 1 0.33333333333333331 1 0 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatToolSettings(c.settings), c.text);
    EXPECT_TRUE(SameSettings(ParseToolSettings(c.text), c.settings));
  }
  // A size below zero is refused when writing, so it does not become stored text.
  EXPECT_EQ(ThrownMessage([] { FormatToolSettings(Settings(0, 0, -1, false, true, false)); }),
            "Invalid marquee size settings");
}

// Mode 0 lets everything pass, mode 1 just large objects, mode 2 just small ones. An object is
// small when both its sides are within the size: 1 x 1 at size 1 is small, whereas 1.5 x 0.5 is
// large because of one side. In unit 2 a size of 1 is about 2.8346 points (72 / 25.4), so 2.83 is
// within it and 2.84 is not.
TEST(ToolSettingsText, TheSizeFilterCountsAnObjectAsSmallUpToTheSizeInPoints) {
  struct Case {
    int32_t mode;
    int32_t unit;
    double size;
    double width, height;
    bool passes;
  } cases[] = {
      {0, 0, 1, 100, 100, true},   {1, 0, 1, 1, 0.5, false},  {1, 0, 1, 1.5, 0.5, true},
      {1, 0, 1, 1, 1, false},      {2, 0, 1, 1, 1, true},     {2, 0, 1, 1.5, 0.5, false},
      {2, 2, 1, 2.83, 2.83, true}, {2, 2, 1, 2.84, 1, false}, {2, 1, 1, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(Settings(c.mode, c.unit, c.size, false, true, false).PassesSizeFilterWH(c.width, c.height), c.passes);
  }
}

// A locale with a decimal comma and digit grouping, for as long as the test runs.
class GermanNumbers {
 public:
  // The old locale is copied before the constructor body replaces the global one. Both the C++ and
  // the C settings have to change, because streams follow the one and functions such as strtod the
  // other.
  GermanNumbers() : old_(std::locale()) {
    struct Comma : std::numpunct<char> {
      char do_decimal_point() const override { return ','; }
      char do_thousands_sep() const override { return '.'; }
      // Groups of three digits, as in 1.234.567, which would spoil a number written with the
      // global locale.
      std::string do_grouping() const override { return "\3"; }
    };
    // The locale takes ownership of the facet and deletes it with its last copy. A locale combined
    // with a custom facet has no name, so making it global leaves the C locale as it was; that is
    // set next.
    std::locale::global(std::locale(std::locale::classic(), new Comma));
    // The second name is a fallback for systems that spell the locale differently. If neither
    // exists, setlocale returns null and changes nothing, and just the C++ half of the test
    // setting applies.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "de_DE");
  }
  // Undoes both changes, so that later tests in the same process do not inherit the decimal comma.
  // The C side goes back to "C", the locale a program starts with.
  ~GermanNumbers() {
    std::locale::global(old_);
    std::setlocale(LC_NUMERIC, "C");
  }

 private:
  std::locale old_;
};

TEST(ToolSettingsText, NumbersAreClassicWhateverTheProcessLocale) {
  GermanNumbers german;
  // The second argument is the number of significant digits. With 6 digits 1000001 becomes 1e+06,
  // losing its last digit, while 15 digits are enough to print 1234567 in full and without
  // grouping.
  EXPECT_EQ(FormatNumberClassic(2.5, 17), "2.5");
  EXPECT_EQ(FormatNumberClassic(1000001, 6), "1e+06");
  EXPECT_EQ(FormatNumberClassic(0.0000001, 6), "1e-07");
  EXPECT_EQ(FormatNumberClassic(1234567, 15), "1234567");
  EXPECT_EQ(FormatToolSettings(Settings(1, 2, 2.5, false, false, false)), "4 1 2 2.5 0 0 0");
  EXPECT_TRUE(SameSettings(ParseToolSettings("4 1 2 2.5 0 0 0"), Settings(1, 2, 2.5, false, false, false)));

  // The whole text must be one positive, finite number, with blanks allowed around it. A unit
  // after it, a decimal comma, zero, an overflow such as 1e999 and a full-width digit are all
  // refused.
  struct Case {
    std::wstring text;
    bool accepted;
    double value;
  } cases[] = {
      {L"2.5", true, 2.5},   {L"1e3", true, 1000}, {L"  0.5  ", true, 0.5}, {L"2.5mm", false, 0},
      {L"2,5", false, 0},    {L"0", false, 0},     {L"-1", false, 0},       {L"", false, 0},
      {L"   ", false, 0},    {L"1e999", false, 0}, {L"nan", false, 0},      {L"１", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    // -7 marks the output as untouched: a refused text must leave the caller's value alone.
    double value = -7;
    EXPECT_EQ(ParsePositiveNumber(c.text, value), c.accepted);
    EXPECT_EQ(value, c.accepted ? c.value : -7);
  }
}

// The settings file and preference of a started plug-in.
class ToolSettingsFileTest : public pexa_test::HostTest {
 protected:
  ToolSettingsFileTest() : HostTest(PluginMain) {}
  void SetUp() override { ASSERT_EQ(host().Startup(), kNoErr); }
  // Suites are counted after Shutdown, once the plug-in has had the chance to release them.
  void TearDown() override {
    host().Shutdown();
    EXPECT_EQ(host().Suites().Outstanding(), 0);
  }
  std::filesystem::path Folder() const { return folder_.documents() / "PexaData"; }
  std::filesystem::path File() const { return Folder() / "super-selection-settings.txt"; }
  // Binary mode keeps the byte count exact, which the size cases at 128 and 129 bytes depend on.
  void WriteFileBytes(const std::string& bytes) {
    std::filesystem::create_directories(Folder());
    std::ofstream(File(), std::ios::binary) << bytes;
  }
  // Lists leftovers of interrupted saves by their "qsz" prefix. A missing folder counts as none,
  // since iterating over it would throw.
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> names;
    if (!std::filesystem::exists(Folder())) return names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("qsz", 0) == 0) names.push_back(name);
    }
    return names;
  }
  simhost::Preferences& preferences() { return host().Service<simhost::Preferences>(); }
  // Widens byte by byte, which is right for the plain ASCII text of the settings.
  void SetPreference(const std::string& text) {
    preferences().strings[{"PexaRur", "superMarqueeSizeV1"}] = std::u16string(text.begin(), text.end());
  }
  std::string Preference() {
    const std::u16string& units = preferences().strings[{"PexaRur", "superMarqueeSizeV1"}];
    return std::string(units.begin(), units.end());
  }
  // How many log lines report `operation`.
  int Reports(const std::string& operation) {
    // The colon in the needle ends the operation's name, so "directMarquee.settings" would not
    // count reports of longer names that begin with it. The log is read whole, so counts add up
    // over a test.
    int count = 0;
    const std::string log = Log();
    const std::string needle = "native host " + operation + ": ";
    for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++count;
    return count;
  }
};

// Starts without the folder, so the save has to create it. File, preference and the settings in
// memory must agree afterwards, with no temporary left behind.
TEST_F(ToolSettingsFileTest, TheFirstSaveMakesTheFolderAndFileAndMirrorsThePreference) {
  ASSERT_FALSE(std::filesystem::exists(Folder()));
  SaveToolSettings(Settings(1, 2, 2.5, false, false, false));
  EXPECT_EQ(pexa_test::ReadText(File()), "4 1 2 2.5 0 0 0");
  EXPECT_TRUE(Temporaries().empty());
  EXPECT_EQ(Preference(), "4 1 2 2.5 0 0 0");
  EXPECT_TRUE(SameSettings(CurrentToolSettings(), Settings(1, 2, 2.5, false, false, false)));

  // Loading again reads the file, not the preference.
  SetPreference("4 2 0 9 0 1 0");
  LoadToolSettings();
  EXPECT_TRUE(SameSettings(CurrentToolSettings(), Settings(1, 2, 2.5, false, false, false)));
}

// Breaks the save at one step after another: write, flush and move. Since the old file is replaced
// by the last of these, a failure at any of them leaves its text as it was. The settings in memory
// also stay, because they are adopted after the file is in place.
TEST_F(ToolSettingsFileTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  using win32sim::FileCall;
  struct Case {
    const char* name;
    std::function<void()> arm;
    std::string error;
  } cases[] = {
      {"write", [] { win32sim::FailFileCallOnce(FileCall::kWrite, ERROR_DISK_FULL); },
       "Write selection settings (Windows 112)"},
      {"short write", [] { win32sim::ShortWriteOnce(3); }, "Incomplete selection settings write"},
      {"flush", [] { win32sim::FailFileCallOnce(FileCall::kFlush, ERROR_ACCESS_DENIED); },
       "Flush selection settings (Windows 5)"},
      {"move", [] { win32sim::FailFileCallOnce(FileCall::kMove, ERROR_ACCESS_DENIED); },
       "Replace selection settings (Windows 5)"},
  };
  // Gives the cases an old file to preserve; its text differs from the one they try to save.
  SaveToolSettings(ToolSettings{});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each fault fires once, so it is armed right before the save it is meant for.
    c.arm();
    EXPECT_EQ(ThrownMessage([] { SaveToolSettings(Settings(2, 0, 5, true, true, true)); }), c.error);
    EXPECT_EQ(pexa_test::ReadText(File()), "4 0 0 1 0 1 0");
    EXPECT_TRUE(Temporaries().empty());
    EXPECT_TRUE(SameSettings(CurrentToolSettings(), ToolSettings{}));
    // The temporary could be removed, so there is no cleanup report; the caller learns of the
    // failure from the exception alone.
    EXPECT_EQ(Reports("directMarquee.settings.cleanup"), 0);
  }
}

// Two faults in a row: the move fails, then the deletion of the temporary. The caller still gets
// the first error, which explains the failed save, and the second goes to the log instead of
// replacing it.
TEST_F(ToolSettingsFileTest, ATemporaryThatCannotBeDeletedStaysAndIsReportedOnce) {
  win32sim::FailFileCallOnce(win32sim::FileCall::kMove, ERROR_ACCESS_DENIED);
  win32sim::FailFileCallOnce(win32sim::FileCall::kDelete, ERROR_ACCESS_DENIED);
  EXPECT_EQ(ThrownMessage([] { SaveToolSettings(ToolSettings{}); }), "Replace selection settings (Windows 5)");
  EXPECT_EQ(Temporaries().size(), 1u);
  EXPECT_EQ(Reports("directMarquee.settings.cleanup"), 1);
  EXPECT_NE(Log().find("native host directMarquee.settings.cleanup: Cannot remove temporary selection settings"),
            std::string::npos);
}

// An ordinary file takes the folder's name. The save fails before any settings are adopted, so the
// defaults stay current.
TEST_F(ToolSettingsFileTest, AFileWhereTheFolderShouldBeIsRefused) {
  std::filesystem::create_directories(folder_.documents());
  std::ofstream(Folder()) << "x";
  EXPECT_EQ(ThrownMessage([] { SaveToolSettings(Settings(1, 0, 2, false, true, false)); }),
            "Selection settings directory is not a folder");
  EXPECT_TRUE(SameSettings(CurrentToolSettings(), ToolSettings{}));
}

// Size is checked before the text: 129 bytes give the file size message, not the parser's message
// about length. An empty file fails the same check.
TEST_F(ToolSettingsFileTest, ReadingTheFileChecksItsSizeAndText) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"empty", "", "Invalid selection settings file size"},
      {"129 bytes", "4 0 0 1 0 1 0" + std::string(116, ' '), "Invalid selection settings file size"},
      {"128 bytes", "4 0 0 1 0 1 0" + std::string(115, ' '), ""},
      {"damaged", "4 0 0 x", "Invalid stored marquee settings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(c.bytes);
    // Starts from values unlike the defaults, so a successful read of the default text can be told
    // from an output that was not touched.
    ToolSettings read = Settings(2, 2, 7, true, false, true);
    bool found = false;
    EXPECT_EQ(ThrownMessage([&] { found = ReadToolSettingsFile(read); }), c.error);
    if (c.error.empty()) {
      EXPECT_TRUE(found);
      EXPECT_TRUE(SameSettings(read, ToolSettings{}));
    } else {
      EXPECT_TRUE(SameSettings(read, Settings(2, 2, 7, true, false, true)));
    }
  }
  std::filesystem::remove(File());
  ToolSettings untouched = Settings(2, 2, 7, true, false, true);
  // A missing file is a normal result, returned as false with the output unchanged. Another
  // failure to open it, such as denied access, throws.
  EXPECT_FALSE(ReadToolSettingsFile(untouched));
  EXPECT_TRUE(SameSettings(untouched, Settings(2, 2, 7, true, false, true)));
  win32sim::FailFileCallOnce(win32sim::FileCall::kCreate, ERROR_ACCESS_DENIED);
  EXPECT_EQ(ThrownMessage([&] { ReadToolSettingsFile(untouched); }), "Open selection settings (Windows 5)");
}

// Each part takes one source away or damages it. A missing source is silent, a broken one is
// reported once, and loading itself does not throw in any of these cases.
TEST_F(ToolSettingsFileTest, LoadingFallsBackFromTheFileToThePreferenceToTheDefaults) {
  // A damaged file: one file error, then the preference.
  WriteFileBytes("4 0 0 x");
  // Valid and different from the defaults, so the result shows that the preference was used.
  SetPreference("4 2 0 3 0 1 0");
  LoadToolSettings();
  EXPECT_TRUE(SameSettings(CurrentToolSettings(), Settings(2, 0, 3, false, true, false)));
  EXPECT_EQ(Reports("directMarquee.settings.file.load"), 1);
  EXPECT_EQ(Reports("directMarquee.settings.load"), 0);

  // No file and no preference: the defaults, nothing reported.
  std::filesystem::remove(File());
  preferences().strings.clear();
  LoadToolSettings();
  // The previous load left mode 2 and size 3, so this also shows that a load without any source
  // resets the settings instead of keeping the old ones.
  EXPECT_TRUE(SameSettings(CurrentToolSettings(), ToolSettings{}));
  EXPECT_EQ(Reports("directMarquee.settings.load"), 0);

  // A damaged preference or a failing read: one error each, the defaults kept.
  SetPreference("9 9");
  LoadToolSettings();
  EXPECT_TRUE(SameSettings(CurrentToolSettings(), ToolSettings{}));
  EXPECT_EQ(Reports("directMarquee.settings.load"), 1);
  // The preference call itself now fails, before the damaged text could be parsed. Its code 1234
  // must reappear in the logged message, and the count rises from 1 to 2.
  host().Suites().SetFunctionFailure(kAIPreferenceSuite, 7, 6, 1234);
  LoadToolSettings();
  EXPECT_TRUE(SameSettings(CurrentToolSettings(), ToolSettings{}));
  EXPECT_EQ(Reports("directMarquee.settings.load"), 2);
  EXPECT_NE(Log().find("native host directMarquee.settings.load: Read marquee size settings (SDK 1234)"),
            std::string::npos);
}

// The file is the record that counts and the preference a copy written after it. When that copy
// fails, the save does not throw: file and memory hold the new settings, and one report is logged.
TEST_F(ToolSettingsFileTest, AFailingMirrorIsReportedAndTheSaveStillCounts) {
  host().Suites().SetFunctionFailure(kAIPreferenceSuite, 7, 7, 1234);
  SaveToolSettings(Settings(1, 0, 4, false, true, false));
  EXPECT_EQ(pexa_test::ReadText(File()), "4 1 0 4 0 1 0");
  EXPECT_TRUE(SameSettings(CurrentToolSettings(), Settings(1, 0, 4, false, true, false)));
  EXPECT_EQ(Reports("directMarquee.settings.mirror"), 1);
}

}  // namespace
}  // namespace pexa
