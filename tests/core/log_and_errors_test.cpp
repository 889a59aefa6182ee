/*
 * Covers the small core helpers: appending to PexaRur.log in the temporary folder, throwing with a
 * stage and code, choosing between two UI texts and converting between UTF-8 and wide text. The
 * log tests redirect the temporary root through win32sim and read the file back. Error tests
 * compare the whole message caught by ThrownMessage.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <stdexcept>

#include "core/errors.h"
#include "core/log.h"
#include "core/ui_language.h"
#include "core/wide_text.h"
#include "platform/win32.h"
#include "platform/win32sim/win32sim.h"
#include "tests/support/test_env.h"
#include "tests/support/thrown_message.h"

namespace {
namespace fs = std::filesystem;
using pexa_test::ReadText;
using pexa_test::TestFolder;

using pexa_test::ThrownMessage;

TEST(Log, AppendsEachLineWithCrLfAfterWhatTheFileHeld) {
  TestFolder folder;
  // Earlier content shows that the logger appends and does not truncate.
  std::ofstream(folder.temp() / "PexaRur.log", std::ios::binary) << "earlier\r\n";
  EXPECT_EQ(pexa::WriteLogLine("first"), 0);
  EXPECT_EQ(pexa::WriteLogLine("中文 second"), 0);
  pexa::LogValue("raw selected count", 3);
  pexa::LogValue("code", -108);
  EXPECT_EQ(ReadText(folder.temp() / "PexaRur.log"),
            "earlier\r\nfirst\r\n中文 second\r\nraw selected count: 3\r\ncode: -108\r\n");
}

TEST(Log, WritesNothingWithoutATemporaryFolderAndReportsAnUnopenableFile) {
  TestFolder folder;
  // Having no temporary folder counts as success with nothing written, while a root that does not
  // exist returns the open error; the logger does not create the folder.
  win32sim::SetTempRoot("");
  EXPECT_EQ(pexa::WriteLogLine("lost"), 0);
  win32sim::SetTempRoot((folder.temp() / "missing").string());
  EXPECT_EQ(pexa::WriteLogLine("lost"), ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(fs::exists(folder.temp() / "PexaRur.log"));
}

TEST(Log, ALongTemporaryPathIsNotCutShort) {
  TestFolder folder;
  // Within MAX_PATH characters, but far more than 260 bytes in UTF-8.
  fs::path deep = folder.temp();
  // Each part is 31 characters but 91 bytes, as 中 takes three bytes in UTF-8. Six parts add 186
  // characters and 546 bytes, so a buffer of 260 bytes would cut the path.
  for (int i = 0; i < 6; ++i) {
    std::string part;
    for (int j = 0; j < 30; ++j) part += "中";
    deep /= part + std::to_string(i);
  }
  fs::create_directories(deep);
  win32sim::SetTempRoot(deep.string());
  EXPECT_EQ(pexa::WriteLogLine("deep"), 0);
  EXPECT_EQ(ReadText(deep / "PexaRur.log"), "deep\r\n");
}

TEST(Errors, MessagesCarryTheStageAndTheCode) {
  EXPECT_NO_THROW(pexa::ThrowIfSdkError(0, "stage"));
  EXPECT_EQ(ThrownMessage([] { pexa::ThrowIfSdkError(-108, "Read art"); }), "Read art (SDK -108)");
  // The code is printed as a plain decimal number, even for constants that have a name.
  EXPECT_EQ(ThrownMessage([] { pexa::ThrowIfSdkError(kBadParameterCode, "Enter native UI context"); }),
            "Enter native UI context (SDK 1346458189)");
  EXPECT_EQ(ThrownMessage([] { pexa::RequireOrThrow(false, "Please select at least one object"); }),
            "Please select at least one object");
  EXPECT_NO_THROW(pexa::RequireOrThrow(true, "x"));
}

TEST(Errors, Win32FailureCarriesTheLastError) {
  TestFolder folder;
  // Opening a folder as a file is refused with ERROR_ACCESS_DENIED (5).
  HANDLE h = CreateFileW(pexa_test::WindowsName(folder.temp()).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  // The helper reads the last error itself, so no other Win32 call may come between the failing
  // open and this check.
  EXPECT_EQ(ThrownMessage([&] { pexa::ThrowIfWin32Failed(h != INVALID_HANDLE_VALUE, "Open settings"); }),
            "Open settings (Windows 5)");
}

TEST(UiText, PicksEnglishOnlyWhenTheFlagSaysSo) {
  pexa::SetUiEnglish(false);
  EXPECT_STREQ(pexa::PickUiText("选择", "Select"), "选择");
  pexa::SetUiEnglish(true);
  EXPECT_STREQ(pexa::PickUiText("选择", "Select"), "Select");
  // The flag outlives the test, so it is put back to Chinese for those that follow.
  pexa::SetUiEnglish(false);
}

TEST(WideText, RoundTripsAndReplacesMalformedInput) {
  // The last character lies outside the Basic Multilingual Plane, so it needs a surrogate pair in
  // UTF-16.
  const std::string text = "中文 aé 𝄞";
  EXPECT_EQ(pexa::FromWide(pexa::ToWide(text)), text);
  // A lead byte without its continuation becomes U+FFFD, which is EF BF BD in UTF-8. The three
  // bytes of an encoded surrogate below collapse into a single replacement.
  EXPECT_EQ(pexa::FromWide(pexa::ToWide("a\xC3")), "a\xEF\xBF\xBD");
  EXPECT_EQ(pexa::FromWide(pexa::ToWide("\xED\xA0\x80")), "\xEF\xBF\xBD");  // encoded surrogate
}

}  // namespace
