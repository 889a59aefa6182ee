// pexa-host.exe, started as a separate Windows process, runs the demo's steps through the DLL
// and answers as the Linux run recorded them (the session id aside, and Barcode Text, which needs the
// text engine the Windows host lacks).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "platform/win32.h"
#include "tests/support/test_env.h"

namespace {
namespace fs = std::filesystem;

struct ProcessRun {
  DWORD exitCode = 0xFFFFFFFF;
  std::string output;
};

// Runs the command line with stdout and stderr into a file; gives up after a minute.
ProcessRun RunProcess(std::wstring commandLine, const fs::path& outputFile) {
  ProcessRun run;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE output = CreateFileW(outputFile.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(output, INVALID_HANDLE_VALUE);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    ADD_FAILURE() << "CreateProcessW failed: " << GetLastError();
  }
  CloseHandle(output);
  run.output = pexa_test::ReadText(outputFile);
  return run;
}

std::wstring Quoted(const fs::path& path) { return L"\"" + path.wstring() + L"\""; }

std::string WithoutSession(const std::string& replies) {
  // The ids hold the process's start time and id, and the craft replies their duration, which
  // differ between the two runs.
  const std::regex session(R"(p(PID|[0-9]+)_[0-9]{23})"), pid(R"(pid\\":([0-9]+|PID))"),
      hostSession(R"(h[0-9]+-([0-9]+|PID))"), duration(R"(durationMs\\":([0-9]+|D))");
  std::string masked = std::regex_replace(std::regex_replace(replies, session, "SESSION"), pid, R"(pid\":PID)");
  masked = std::regex_replace(masked, hostSession, "HOSTSESSION");
  return std::regex_replace(masked, duration, R"(durationMs\":D)");
}

// The Linux replies, but for Barcode Text: the Windows host has no text engine, so the copy stops
// where it first reads the marked frame's text.
std::string WindowsReplies(const std::string& recorded) {
  const std::regex barcode(R"(\{"selector":"Barcode Text"[^\n]*)");
  return std::regex_replace(recorded, barcode,
                            R"({"selector":"Barcode Text","code":0,"reply":"{\"durationMs\":D,\"engine\":\"PexaRur\",)"
                            R"(\"msg\":\"获取文字接口 (SDK 1394689636)\",\"protocol\":1,\"type\":\"error\"}"})");
}

TEST(PexaHostExe, RunsTheDemoStepsWithTheRepliesOfLinux) {
  pexa_test::TestFolder folder;
  const fs::path source(PEXA_SOURCE_DIR);
  const fs::path out = folder.path() / "out";
  ProcessRun run = RunProcess(Quoted(PEXA_HOST_PATH) + L" --doc " + Quoted(source / "examples/sample-document.json") +
                           L" --steps " + Quoted(source / "examples/steps.jsonl") + L" --out " + Quoted(out) +
                           L" --plugin " + Quoted(PEXA_PLUGIN_PATH),
                       folder.path() / "output.txt");
  ASSERT_EQ(run.exitCode, 0u) << run.output;
  const std::string replies = pexa_test::ReadText(out / "replies.jsonl");
  ASSERT_FALSE(replies.empty());
  EXPECT_EQ(WithoutSession(replies),
            WithoutSession(WindowsReplies(pexa_test::ReadText(source / "tests/scenarios/demo.replies.jsonl"))));
  EXPECT_NE(pexa_test::ReadText(out / "document.json").find("\"selected\""), std::string::npos);
  EXPECT_NE(pexa_test::ReadText(out / "PexaRur.log").find("startup\r\n"), std::string::npos);
  // No renderer on Windows, and the run says so.
  EXPECT_FALSE(fs::exists(out / "document.png"));
  EXPECT_NE(run.output.find("document.png is not written"), std::string::npos) << run.output;
}

}  // namespace
