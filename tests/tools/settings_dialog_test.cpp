// The settings dialog on a machine without a desktop: a double click on either selection tool
// ("AI Edit Options") cannot make the dialog, reports that as a direct-marquee error and leaves
// the settings, their file and the tools' state as they were.
#include "tools/settings/settings_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "simhost/suites/tools.h"
#include "simhost/ui/tool_events.h"
#include "tests/host_services/native_host_fixture.h"

namespace pexa {
namespace {

class SettingsDialogTest : public pexa_test::NativeHostTest {
 protected:
  std::filesystem::path File() const { return folder_.documents() / "PexaData" / "super-selection-settings.txt"; }
  AIToolHandle Tool(const char* name) { return host().Service<simhost::Tools>().Find(name); }
};

TEST_F(SettingsDialogTest, EditOptionsWithoutADesktopReportsTheDialogAndChangesNothing) {
  std::filesystem::create_directories(File().parent_path());
  std::ofstream(File(), std::ios::binary) << "4 2 1 3.5 1 0 1";
  Start();
  Subscribe("p1");
  ASSERT_EQ(CurrentToolSettings().mode, 2);
  for (const char* name : {"Pexa Selection Marquee", "Pexa Selection Lasso"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(simhost::PickTool(host(), Tool(name)), kNoErr);
    const std::string before = Log();
    EXPECT_EQ(simhost::EditToolOptions(host(), Tool(name)), kNoErr);
    EXPECT_EQ(Log().substr(before.size()).find("native host directMarquee: Could not open marquee settings dialog\r\n"),
              0u) << Log().substr(before.size());
    EXPECT_EQ(SettingsDialogWindow(), nullptr);
  }
  const std::vector<simhost::Json> errors = JournalEvents("p1", "error");
  ASSERT_EQ(errors.size(), 2u);
  for (const simhost::Json& error : errors) {
    EXPECT_EQ(error.Find("operation")->AsString(), "directMarquee");
    EXPECT_EQ(error.Find("message")->AsString(), "Could not open marquee settings dialog");
  }
  EXPECT_EQ(FormatToolSettings(CurrentToolSettings()), "4 2 1 3.5 1 0 1");
  EXPECT_EQ(pexa_test::ReadText(File()), "4 2 1 3.5 1 0 1");
}

}  // namespace
}  // namespace pexa
