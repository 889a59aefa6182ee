/*
 * Tests how a locale record becomes the UI language: from text with ParseLocaleRecord, from a file
 * with ReadLocaleRecord, and from the documents folder with LoadUiLocale, which sets the flag
 * UiIsEnglish reports. One table of texts and outcomes serves both the parser and the loading
 * test. Parsing and reading throw std::runtime_error on refusal, whereas loading turns a refusal
 * into Chinese. The file tests write PexaData/locale.json below a TestFolder, which must exist
 * before a record is written or loaded.
 */
#include "core/locale/locale_record.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ui_language.h"
#include "core/wide_text.h"
#include "platform/win32sim/win32sim.h"
#include "tests/support/test_env.h"

namespace {
namespace fs = std::filesystem;
using namespace std::string_literals;
using pexa_test::TestFolder;

// The angle brackets keep the two results distinct from the refusal messages, since Outcome
// returns both kinds as plain strings.
constexpr char kEnglish[] = "<en>";
constexpr char kChinese[] = "<zh>";

// "<en>", "<zh>" or the message of the refusal.
std::string Outcome(const std::string& text) {
  try {
    return pexa::ParseLocaleRecord(text) ? kEnglish : kChinese;
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

// The arguments are raw JSON, quotes included, so that a case can put a number where a string
// belongs or the reverse. The members come in a fixed order; cases about order, duplicates or
// separators write their text out by hand.
std::string Record(const std::string& version, const std::string& locale, const std::string& updatedAt,
                   const std::string& source) {
  return "{\"version\":" + version + ",\"locale\":" + locale + ",\"updatedAt\":" + updatedAt + ",\"source\":" + source +
         "}";
}

fs::path WriteRecord(const TestFolder& folder, const std::string& bytes) {
  const fs::path path = folder.documents() / "PexaData" / "locale.json";
  fs::create_directories(path.parent_path());
  // Binary mode keeps CR, LF and NUL bytes as given. The stream is a temporary that closes at the
  // end of the statement, so the bytes are in the file before a test reads it, and an earlier
  // record is truncated.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

struct Case {
  const char* what;
  std::string text;
  std::string outcome;
};

// The expected message also pins which check refuses first. A value that does not fit the member
// grammar at all, such as -1 or true, is an invalid field. For 01 and 1.5 the scanner takes the
// leading 0 or 1 as the value and then finds another byte where a comma or brace must stand, hence
// the separator message.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"English, panel layout with CRLF and blanks",
       "\r\n  {\r\n\t\"source\" : \"panel\" ,\r\n  \"updatedAt\":1766300000000,\r\n  \"locale\"\t:\"en\",\r\n"
       "  \"version\": 1\r\n}\r\n \t",
       kEnglish},
      {"Chinese", Record("1", R"("zh-CN")", "1766300000000", R"("panel")"), kChinese},
      {"escaped key and value", R"({"v\u0065rsion":1,"locale":"\u0065n","updatedAt":0,"source":"\u4e2d\/"})", kEnglish},
      {"vertical tab and form feed around a value",
       "{\"version\":\v1\f,\"locale\":\"en\",\"updatedAt\":0,\"source\":\"\"}", kEnglish},
      {"largest timestamp", Record("1", R"("en")", "8640000000000000", R"("")"), kEnglish},
      {"source of 100 bytes", Record("1", R"("en")", "1", "\"" + std::string(100, 's') + "\""), kEnglish},
      {"capital locale", Record("1", R"("EN")", "1", R"("p")"), "Unsupported locale"},
      {"locale with region", Record("1", R"("en-US")", "1", R"("p")"), "Unsupported locale"},
      {"locale as number", Record("1", "0", "1", R"("p")"), "Expected string"},
      {"version as string", Record(R"("1")", R"("en")", "1", R"("p")"), "Unsupported locale version"},
      {"version 2", Record("2", R"("en")", "1", R"("p")"), "Unsupported locale version"},
      {"version 01", Record("01", R"("en")", "1", R"("p")"), "Invalid locale separator"},
      {"timestamp as string", Record("1", R"("en")", R"("1766300000000")", R"("p")"), "Invalid locale timestamp"},
      {"timestamp of 17 digits", Record("1", R"("en")", "10000000000000000", R"("p")"), "Invalid locale timestamp"},
      {"timestamp above the limit", Record("1", R"("en")", "8640000000000001", R"("p")"), "Invalid locale timestamp"},
      {"timestamp with fraction", Record("1", R"("en")", "1.5", R"("p")"), "Invalid locale separator"},
      {"negative timestamp", Record("1", R"("en")", "-1", R"("p")"), "Invalid locale field"},
      {"source of 101 bytes", Record("1", R"("en")", "1", "\"" + std::string(101, 's') + "\""),
       "Invalid locale source"},
      {"source as number", Record("1", R"("en")", "1", "7"), "Expected string"},
      {"fifth member", R"({"version":1,"locale":"en","updatedAt":1,"source":"p","extra":0})",
       "Invalid locale record fields"},
      {"missing member", R"({"version":1,"locale":"en","updatedAt":1})", "Invalid locale record fields"},
      {"misnamed member", R"({"version":1,"Locale":"en","updatedAt":1,"source":"p"})", "Invalid locale record fields"},
      {"duplicate member", R"({"version":1,"locale":"en","locale":"en","updatedAt":1,"source":"p"})",
       "Duplicate locale field"},
      {"duplicate after decoding", R"({"version":1,"locale":"en","loc\u0061le":"en","updatedAt":1,"source":"p"})",
       "Duplicate locale field"},
      {"empty object", "{}", "Invalid locale field"},
      {"trailing comma", R"({"version":1,"locale":"en","updatedAt":1,"source":"p",})", "Invalid locale field"},
      {"semicolon separator", R"({"version":1;"locale":"en","updatedAt":1,"source":"p"})", "Invalid locale separator"},
      {"two commas", R"({"version":1,,"locale":"en","updatedAt":1,"source":"p"})", "Invalid locale field"},
      {"text after the object", Record("1", R"("en")", "1", R"("p")") + " x", "Invalid locale record fields"},
      {"second object", Record("1", R"("en")", "1", R"("p")") + "{}", "Invalid locale record fields"},
      {"no closing brace", R"({"version":1,"locale":"en","updatedAt":1,"source":"p")", "Truncated locale object"},
      {"no closing brace after blanks", "{\"version\":1 \n", "Truncated locale object"},
      {"array", R"([{"version":1}])", "Invalid locale object"},
      {"byte order mark", "\xEF\xBB\xBF" + Record("1", R"("en")", "1", R"("p")"), "Invalid locale object"},
      {"only blanks", " \r\n", "Invalid locale object"},
      {"true as value", R"({"version":true,"locale":"en","updatedAt":1,"source":"p"})", "Invalid locale field"},
      {"unquoted key", R"({version:1,"locale":"en","updatedAt":1,"source":"p"})", "Invalid locale field"},
      {"control byte in a string", "{\"version\":1,\"locale\":\"e\tn\",\"updatedAt\":1,\"source\":\"p\"}",
       "Invalid locale field"},
      {"bad escape", R"({"version":1,"locale":"en","updatedAt":1,"source":"\x41"})", "Invalid locale field"},
      {"NUL after the object", Record("1", R"("en")", "1", R"("p")") + "\0"s, "Invalid locale record fields"},
      {"oversized text", Record("1", R"("en")", "1", R"("p")") + std::string(4096, ' '), "Locale record exceeds 4 KiB"},
  };
  return cases;
}

TEST(LocaleRecord, ParsesEachRecordToItsOutcome) {
  // The description is printed on failure because many rows expect the same message.
  for (const Case& c : Cases()) EXPECT_EQ(Outcome(c.text), c.outcome) << c.what;
}

// The panel's file goes through the same checks, and every refusal leaves Chinese.
TEST(LocaleRecord, LoadingSetsTheFlagFromTheFileInDocuments) {
  TestFolder folder;
  for (const Case& c : Cases()) {
    // Files above the limit have their own test below, where the reader's message can be seen.
    if (c.text.size() > pexa::kMaxLocaleRecordBytes) continue;
    WriteRecord(folder, c.text);
    // Starting from English shows that a refused record actively sets Chinese instead of leaving
    // the flag as it was.
    pexa::SetUiEnglish(true);
    pexa::LoadUiLocale();
    EXPECT_EQ(pexa::UiIsEnglish(), c.outcome == kEnglish) << c.what;
  }
}

// The padding is blanks, which the parser accepts after the object, so only the length can cause
// these refusals. The message differs from the parser's own size message, which shows that the
// reader refuses first; an empty file is likewise refused by the reader and not as an invalid
// object.
TEST(LocaleRecord, FileSizeIsCheckedBeforeParsing) {
  TestFolder folder;
  const std::string record = Record("1", R"("en")", "1766300000000", R"("panel")");
  struct SizeCase {
    std::string bytes;
    std::string outcome;
  };
  const std::vector<SizeCase> cases = {
      {record + std::string(pexa::kMaxLocaleRecordBytes - record.size(), ' '), kEnglish},
      {record + std::string(pexa::kMaxLocaleRecordBytes + 1 - record.size(), ' '), "Cannot read locale record"},
      {record + std::string(3 * pexa::kMaxLocaleRecordBytes, '\n'), "Cannot read locale record"},
      {"", "Cannot read locale record"},
  };
  for (const SizeCase& c : cases) {
    const fs::path path = WriteRecord(folder, c.bytes);
    std::string outcome;
    try {
      outcome = pexa::ReadLocaleRecord(pexa_test::WindowsName(path)) ? kEnglish : kChinese;
    } catch (const std::runtime_error& e) {
      outcome = e.what();
    }
    EXPECT_EQ(outcome, c.outcome) << c.bytes.size() << " bytes";
  }
}

TEST(LocaleRecord, AMissingFileOrFolderMeansChineseWithoutAnError) {
  TestFolder folder;
  // A missing file yields false, not an exception, unlike the unreadable sizes above.
  EXPECT_FALSE(pexa::ReadLocaleRecord(pexa_test::WindowsName(folder.documents() / "PexaData" / "locale.json")));

  // Loading a valid record first puts the flag at English, so the later change to Chinese must
  // come from the load after the file is removed.
  WriteRecord(folder, Record("1", R"("en")", "1", R"("p")"));
  pexa::LoadUiLocale();
  EXPECT_TRUE(pexa::UiIsEnglish());
  fs::remove(folder.documents() / "PexaData" / "locale.json");
  pexa::LoadUiLocale();
  EXPECT_FALSE(pexa::UiIsEnglish());

  WriteRecord(folder, Record("1", R"("en")", "1", R"("p")"));
  pexa::LoadUiLocale();
  // The record stays on disk and only the documents root changes, so the switch to Chinese comes
  // from looking up the folder.
  win32sim::SetDocumentsRoot("");
  pexa::LoadUiLocale();
  EXPECT_FALSE(pexa::UiIsEnglish());
}

// The host's UI thread may have a 1 MB stack; a long literal must not cost stack per byte.
TEST(LocaleRecord, LongLiteralsParseOnASmallStack) {
  // Lives in the test's frame and is shared with the thread by pointer, which is sound because the
  // test joins before reading the outcome or returning. The text is 4063 bytes, below the 4 KiB
  // limit, so the long literal really is scanned; the record is then refused for its fifth member.
  struct Job {
    std::string text;
    std::string outcome;
  } job{R"({"version":1,"locale":"en","updatedAt":1,"source":"p","pad":")" + std::string(4000, 'x') + "\"}", ""};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // With 256 KiB for about 4000 bytes, a matcher that recursed once per byte would have roughly 64
  // bytes per level and overflow.
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attributes,
                [](void* arg) -> void* {
                  // A lambda that converts to a C function pointer cannot capture, so the job
                  // arrives through the argument. Outcome catches the expected refusal; an
                  // exception leaving the thread would end the process.
                  auto* j = static_cast<Job*>(arg);
                  j->outcome = Outcome(j->text);
                  return nullptr;
                },
                &job),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  EXPECT_EQ(job.outcome, "Invalid locale record fields");
}

}  // namespace
