/*
 * Checks the probes that acquire host suites and describe the result as JSON. Each test arranges
 * missing versions, failures or null tables in the simulated host, probes, and compares the
 * serialized entries with text built by Entry. Failures must come back as data in an entry, not as
 * exceptions. Outstanding must be 0 after probing, meaning that the probes released whatever they
 * acquired.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/json_writer.h"
#include "core/probes/suite_probes.h"
#include "sdk/suites/ai_annotator_drawer.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_hit_test.h"
#include "sdk/suites/ai_undo.h"
#include "tests/support/test_env.h"

namespace {
using namespace pexa;

// Builds the exact serialized text, so member order matters: names are in alphabetical order and
// the error code is a string. Availability follows from code "0", and the error member is left out
// when there is no message. Failed entries are expected with version 0.
std::string Entry(const char* name, int requested, int version, const std::string& code,
                  const std::string& error = "") {
  const bool available = code == "0";
  std::string text = "{\"available\":" + std::string(available ? "true" : "false");
  if (!error.empty()) text += ",\"error\":\"" + error + "\"";
  text += ",\"errorCode\":\"" + code + "\",\"name\":\"" + name +
          "\",\"requestedVersion\":" + std::to_string(requested) + ",\"version\":" + std::to_string(version) + "}";
  return text;
}

std::vector<std::string> Entries(const JsonValue& suites) {
  std::vector<std::string> texts;
  for (const JsonValue& entry : suites.items) texts.push_back(SerializeJson(entry));
  return texts;
}

// Counts substrings, not whole lines; callers include the CRLF so that a longer line with the same
// beginning is not counted.
int CountLines(const std::string& log, const std::string& line) {
  int count = 0;
  for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
  return count;
}

class SuiteProbesTest : public pexa_test::HostTest {};

TEST_F(SuiteProbesTest, AFullHostOffersEverySuiteAtTheRequestedVersion) {
  const std::vector<std::string> expected = {
      Entry("AI Tool Suite", 19, 19, "0"),
      Entry("AI Annotator Suite", 6, 6, "0"),
      Entry("AI Timer Suite", 5, 5, "0"),
      Entry("AI Notifier Suite", 4, 4, "0"),
      Entry("AI Undo Suite", 8, 8, "0"),
      Entry("AI Document Suite", 16, 16, "0"),
      Entry("AI Document View Suite", 13, 13, "0"),
      Entry("AI Art Suite", 19, 19, "0"),
      Entry("AI Path Suite", 12, 12, "0"),
      Entry("AI Path Style Suite", 13, 13, "0"),
      Entry("AI Hit Test Suite", 7, 7, "0"),
      Entry("AI Annotator Drawer Suite", 5, 9, "0"),  // the reference keeps the newest version
      Entry("AI Layer Suite", 13, 13, "0"),
      Entry("AI Text Frame Suite", 4, 4, "0"),
      Entry("AIATE Paint Suite", 3, 3, "0"),
      Entry("ATE CharFeatures Suite", 101, 101, "0"),
      Entry("ATE ApplicationPaint Suite", 1, 1, "0"),
      Entry("ATE Font Suite", 1, 1, "0"),
  };
  // With 0 as the second argument the tool suite is requested at version 19; the value 17 below
  // replaces that request in the first entry.
  EXPECT_EQ(Entries(ProbeInteractiveSceneSuites(host().Basic(), 0)), expected);
  EXPECT_EQ(SerializeJson(ProbeInteractiveSceneSuites(host().Basic(), 17).items[0]),
            Entry("AI Tool Suite", 17, 17, "0"));
  EXPECT_EQ(host().Suites().Outstanding(), 0);
  // A full host must not cause a failed acquisition to be logged along the way.
  EXPECT_EQ(Log().find("acquire suite:"), std::string::npos);
}

TEST_F(SuiteProbesTest, MissingVersionsShowInTheirEntries) {
  // For the art suite 19 and 20 are gone, so the probe settles on 21. For the undo suite 8 and 12
  // are gone and it settles on 10. The hit test suite has no version left.
  host().Suites().SetMissing(kAIArtSuite, 19);
  host().Suites().SetMissing(kAIArtSuite, 20);
  host().Suites().SetMissingAll(kAIHitTestSuite);
  host().Suites().SetMissing(kAIUndoSuite, 8);
  host().Suites().SetMissing(kAIUndoSuite, 12);
  const std::vector<std::string> first = Entries(ProbeInteractiveSceneSuites(host().Basic(), 0));
  // The indexes below follow the order of the list in the test above, and ASSERT stops before they
  // could run past a shorter result.
  ASSERT_EQ(first.size(), 18u);
  EXPECT_EQ(first[7], Entry("AI Art Suite", 19, 21, "0"));
  // The requested version stays in the entry, while the version obtained is 0.
  EXPECT_EQ(first[10], Entry("AI Hit Test Suite", 7, 0, "1394689636"));
  EXPECT_EQ(first[4], Entry("AI Undo Suite", 8, 10, "0"));
  EXPECT_EQ(host().Suites().Outstanding(), 0);
  // Read before the second probing, so the counts of one belong to a single pass.
  const std::string log = Log();
  EXPECT_EQ(CountLines(log, "acquire suite: AI Hit Test Suite v7 error=1394689636\r\n"), 1);
  EXPECT_EQ(CountLines(log, "compatible suite: AI Art Suite v19 -> v21\r\n"), 1);

  // Probing again changes nothing and leaves nothing held.
  EXPECT_EQ(Entries(ProbeInteractiveSceneSuites(host().Basic(), 0)), first);
  EXPECT_EQ(host().Suites().Outstanding(), 0);
}

TEST_F(SuiteProbesTest, TheDrawerProbeReportsTheReferencesFailure) {
  host().Suites().SetMissingAll(kAIAnnotatorDrawerSuite);
  std::string versions;
  // The drawer is tried from version 9 down to 5, whatever version was requested. Each attempt
  // adds its code and table to the message, and the entry carries the last code.
  for (int v : {9, 8, 7, 6, 5}) versions += " v" + std::to_string(v) + "=1394689636(null)";
  EXPECT_EQ(SerializeJson(ProbeAnnotatorDrawerSuite(host().Basic(), kAIAnnotatorDrawerSuite, 5)),
            Entry("AI Annotator Drawer Suite", 5, 0, "1394689636",
                  "Selection interface unavailable: AI Annotator Drawer Suite" + versions));

  host().Suites().SetMissingAll(kAIAnnotatorDrawerSuite, false);
  // A null table at version 9 ends the walk there, so the message lists one attempt although 8 to
  // 5 are offered again.
  host().Suites().SetNullTable(kAIAnnotatorDrawerSuite, 9);
  EXPECT_EQ(SerializeJson(ProbeAnnotatorDrawerSuite(host().Basic(), kAIAnnotatorDrawerSuite, 5)),
            Entry("AI Annotator Drawer Suite", 5, 0, "1346458189",
                  "Selection interface unavailable: AI Annotator Drawer Suite v9=1346458189(null)"));

  // The null table is lifted first, so that version 9 now counts as missing.
  host().Suites().SetNullTable(kAIAnnotatorDrawerSuite, 9, false);
  host().Suites().SetMissing(kAIAnnotatorDrawerSuite, 9);
  // Only a missing version moves the walk on: 9 is passed over, -108 at 8 stops it, and 7 is not
  // tried.
  host().Suites().SetFailure(kAIAnnotatorDrawerSuite, 8, -108);
  EXPECT_EQ(SerializeJson(ProbeAnnotatorDrawerSuite(host().Basic(), kAIAnnotatorDrawerSuite, 5)),
            Entry("AI Annotator Drawer Suite", 5, 0, "-108",
                  "Selection interface unavailable: AI Annotator Drawer Suite v9=1394689636(null) v8=-108(null)"));
  EXPECT_EQ(host().Suites().Outstanding(), 0);
}

TEST_F(SuiteProbesTest, AFailingExactAcquisitionIsData) {
  // The plain probe asks for exactly version 7 and passes the host's code through unchanged.
  host().Suites().SetFailure(kAIHitTestSuite, 7, -108);
  EXPECT_EQ(SerializeJson(ProbeSuite(host().Basic(), kAIHitTestSuite, 7)), Entry("AI Hit Test Suite", 7, 0, "-108"));
  // A compatible probe asked for another suite's name refuses without a host call.
  EXPECT_EQ(SerializeJson(ProbeArtSuite(host().Basic(), kAIUndoSuite, 8)), Entry("AI Undo Suite", 8, 0, "1346458189"));
  // Without a basic suite the probe reports the same code as for the mismatched name above.
  EXPECT_EQ(SerializeJson(ProbeSuite(nullptr, kAIHitTestSuite, 7)), Entry("AI Hit Test Suite", 7, 0, "1346458189"));
  EXPECT_EQ(host().Suites().Outstanding(), 0);
}

}  // namespace
