#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "host_services/events/panel_event_library.h"
#include "host_services/services.h"
#include "sdk/panel_events.h"
#include "tests/host_services/native_host_fixture.h"

namespace {

class PanelEventsTest : public pexa_test::NativeHostTest {
 protected:
  // One published event with a subscribed panel.
  void PublishOne() {
    CloseAllDocuments();
    Subscribe("panel");
    pexa::ReportNativeHostError("menu", "gone");
  }
  static constexpr char kDeliveryFailed[] = "native host event delivery failed; journal polling remains available";
};

TEST_F(PanelEventsTest, ALoadedLibraryReceivesEveryEventWhileAPanelIsSubscribed) {
  Start();
  EXPECT_TRUE(pexa::PanelEventsAvailable());
  EXPECT_EQ(win32sim::LoadedModuleReferences(), 1);
  pexa::ReportNativeHostError("menu", "no panel yet");
  EXPECT_TRUE(panel().events.empty());
  PublishOne();
  ASSERT_EQ(panel().events.size(), 1u);
  EXPECT_EQ(panel().events[0].type, "com.pexaworks.nativeHost");
  panel().dispatchResult = 7;
  pexa::ReportNativeHostError("menu", "refused");
  EXPECT_EQ(panel().events.size(), 2u);
  EXPECT_NE(Log().find(std::string(kDeliveryFailed) + "\r\n"), std::string::npos);
  EXPECT_EQ(Poll("panel", "1").Find("events")->AsArray().size(), 2u);  // the journal has them either way
  host().Shutdown();  // unloads the library (checked by the fixture)
  Start(false);
}

TEST_F(PanelEventsTest, WithoutTheLibraryOrWithPartOfItNoPushIsAttempted) {
  struct Case {
    const char* name;
    bool install;
    const char* omitted;
  };
  for (const Case& c : {Case{"absent", false, nullptr}, Case{"no load entry", true, kPlugPlugLoadExtension},
                        Case{"no listener removal", true, kPlugPlugRemoveEventListener},
                        Case{"no dispatch entry", true, kPlugPlugDispatchEvent}}) {
    SCOPED_TRACE(c.name);
    host_.reset();
    host_ = std::make_unique<simhost::Host>();
    host().Link(PluginMain);
    panel().OmitExport(c.omitted);
    Start(c.install);
    EXPECT_FALSE(pexa::PanelEventsAvailable());
    EXPECT_EQ(win32sim::LoadedModuleReferences(), 0);  // a partial library is freed at once
    PublishOne();
    EXPECT_TRUE(panel().events.empty());
    EXPECT_EQ(Log().find(kDeliveryFailed), std::string::npos);
    EXPECT_EQ(Poll("panel", "0").Find("events")->AsArray().size(), 1u);
    TearDown();
    panel().OmitExport(nullptr);
  }
}

TEST_F(PanelEventsTest, LoaderCodesAndARefusedUnload) {
  Start(false);
  const void* folders = nullptr;
  const void* paths = nullptr;
  ASSERT_EQ(host().Suites().Acquire(kAIFoldersSuite, kAIFoldersSuiteVersion, &folders), kNoErr);
  ASSERT_EQ(host().Suites().Acquire(kAIFilePathSuite, kAIFilePathSuiteVersion, &paths), kNoErr);
  auto load = [&](pexa::PanelEventLibrary& library) {
    return pexa::LoadPlugPlug(library, static_cast<const AIFoldersSuite*>(folders),
                              static_cast<const AIFilePathSuite*>(paths));
  };
  pexa::PanelEventLibrary library;
  EXPECT_EQ(load(library), kCantCode);  // no file
  host().Service<simhost::HostFolders>().findFailure = 4711;
  EXPECT_EQ(load(library), 4711);
  host().Service<simhost::HostFolders>().findFailure = 0;
  // A file of that name that is no library.
  std::filesystem::path file = std::filesystem::path(host().Service<simhost::HostFolders>().ApplicationFolder());
  panel().Install(host());
  win32sim::UnregisterModule(kPanelEventsLibraryName);
  EXPECT_EQ(load(library), kCantCode);
  simhost::RegisterPanelEventsModule();

  ASSERT_EQ(load(library), kNoErr);
  EXPECT_EQ(pexa::DispatchPanelEvent(library, PanelEvent{"t", 1, "ILST", nullptr, "{}"}), 0);
  win32sim::SetFreeLibraryFails(true);
  EXPECT_EQ(library.Unload(), kCantCode);
  EXPECT_EQ(library.module, nullptr);
  EXPECT_EQ(pexa::DispatchPanelEvent(library, PanelEvent{"t", 1, "ILST", nullptr, "{}"}), 1);
  win32sim::SetFreeLibraryFails(false);
  EXPECT_EQ(library.Unload(), kNoErr);
  // The refused free kept the system's reference; give it back so that the fixture's count holds.
  ASSERT_EQ(win32sim::LoadedModuleReferences(), 1);
  HMODULE module = LoadLibraryW(win32sim::WindowsPathOf((file / kPanelEventsLibraryName).string()).c_str());
  FreeLibrary(module);
  FreeLibrary(module);
  host().Suites().Release(kAIFilePathSuite, kAIFilePathSuiteVersion);
  host().Suites().Release(kAIFoldersSuite, kAIFoldersSuiteVersion);
}

}  // namespace
