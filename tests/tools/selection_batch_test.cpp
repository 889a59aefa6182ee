// "Selection Batch" through PluginMain: capture, select and deselect batches of whole objects,
// restore exactly or clear; the request checks, the limits of the table and the rollback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "artwork/selection/selection_snapshot.h"
#include "artwork/selection/selection_suites.h"
#include "core/suites/suite_ref.h"
#include "core/versioned_calls/path_calls.h"
#include "platform/win32sim/win32sim.h"
#include "simhost/json.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/selection_faults.h"
#include "simhost/ui/notifiers.h"
#include "tests/artwork/art_host_test.h"
#include "tests/support/test_env.h"

namespace pexa {
namespace {

using pexa_test::AddGroup;
using pexa_test::AddRect;
using simhost::ArtId;
using simhost::Place;

// Sends JSON requests to the plug-in's selection command in a simulated host and checks both the
// replies and the selection that results. A capture stores the current selection and hands out a
// token; select, deselect, restore and release then name that token, while clear and probe work
// without one. The fixture's helpers wrap a request, unwrap its success data or its refusal text,
// and read the real selection separately from the command, so that a reply is not taken at its
// word. The order of requests matters: restoring uses the token up, and captures fill a table of
// limited size.
constexpr char kPrefix[] = "RUR批量选区失败：";

// The artwork is two single paths, a_ and d_, around a group that holds b_ and c_. The group makes
// it possible to tell a selected object, which counts once, from the paths inside it.
class SelectionBatchTest : public pexa_test::HostTest {
 protected:
  SelectionBatchTest() : HostTest(PluginMain) {}
  void SetUp() override {
    ASSERT_EQ(host().Startup(), kNoErr);
    // Set after the assertion, so TearDown does not shut down a host that failed to start.
    started_ = true;
    a_ = AddRect(doc(), 0, 10, 10, 0);
    group_ = AddGroup(doc());
    b_ = AddRect(doc(), 20, 10, 30, 0, Place::InsideBottom, group_);
    c_ = AddRect(doc(), 40, 10, 50, 0, Place::InsideBottom, group_);
    d_ = AddRect(doc(), 60, 10, 70, 0);
  }
  // Shutdown has to come first: what the plug-in still holds is compared with an empty list after
  // it had its chance to let go.
  void TearDown() override {
    if (started_) host().Shutdown();
    EXPECT_EQ(host().Outstanding(), std::vector<std::string>{});
  }
  // Looks up the current document at each call, because one test adds and activates others.
  simhost::Document& doc() { return host().CurrentDocument(); }
  // `body` is a list of JSON members that follows "protocol":1, so it must not be empty. A refusal
  // travels inside the reply, which is why the host's code is expected to be kNoErr even then.
  simhost::Json Batch(const std::string& body) {
    const simhost::ScriptReply reply = host().Script("Selection Batch", R"({"protocol":1,)" + body + "}");
    EXPECT_EQ(reply.code, kNoErr);
    return simhost::Json::Parse(reply.reply);
  }
  simhost::Json Data(const std::string& body) {
    simhost::Json reply = Batch(body);
    EXPECT_EQ(reply.Find("type")->AsString(), "success") << body << ": " << reply.Dump();
    const simhost::Json* data = reply.Find("data");
    // `data` points into the local reply, so a copy is returned. A reply without data gives a
    // default Json.
    return data != nullptr ? *data : simhost::Json();
  }
  // The message of a refusal, without its prefix.
  std::string Refusal(const std::string& body) {
    simhost::Json reply = Batch(body);
    EXPECT_EQ(reply.Find("type")->AsString(), "error") << body;
    const std::string msg = reply.Find("msg")->AsString();
    // rfind from position 0 tests whether the message starts with the prefix. The length cut off
    // below is in bytes and leaves out the terminating zero.
    EXPECT_EQ(msg.rfind(kPrefix, 0), 0u) << msg;
    return msg.substr(std::string(kPrefix).size());
  }
  std::string Capture() { return Data(R"("action":"capture")").Find("token")->AsString(); }
  // Begins with a comma, so it has to follow another member: Token("5-1") gives ,"token":"5-1".
  std::string Token(const std::string& token) { return R"(,"token":")" + token + "\""; }
  // Reads the selection through the suites directly, as the independent measure for what the
  // command reports.
  std::vector<SelectedArtState> Anchors() {
    SelectionSuites suites(host().Basic());
    PathSuiteRef paths(host().Basic());
    return CaptureSelectionAnchors(suites, paths);
  }
  bool Selected(ArtId id) { return doc().art(id)->selected; }

  bool started_ = false;
  ArtId a_, group_, b_, c_, d_;
};

TEST_F(SelectionBatchTest, CaptureSelectDeselectAndRestoreGiveTheSelectionBack) {
  doc().SetSelected(a_, true);
  doc().SetSelected(group_, true);
  const std::vector<SelectedArtState> original = Anchors();
  const simhost::Json captured = Data(R"("action":"capture")");
  EXPECT_EQ(captured.Find("targetCount")->AsNumber(), 2);
  EXPECT_EQ(captured.Find("stateCount")->AsNumber(), 5);  // a, the group, its two paths and the layer's group
  const std::string token = captured.Find("token")->AsString();
  // A token is the tick count at capture, a dash and a running number, so the first one ends in
  // -1.
  EXPECT_EQ(token, std::to_string(GetTickCount64()) + "-1");

  // Clearing changes the selection but leaves the snapshot usable, as the following requests with
  // the same token show.
  Data(R"("action":"clear")");
  EXPECT_TRUE(Anchors().empty());
  // Index 1 is the second captured target, the group. Selecting it selects both b_ and c_ yet
  // counts as one target, and a_ at index 0 stays unselected.
  simhost::Json selected = Data(R"("action":"select","indices":[1])" + Token(token));
  EXPECT_EQ(selected.Find("targetCount")->AsNumber(), 1);
  EXPECT_TRUE(selected.Find("applied")->AsBool());
  EXPECT_TRUE(Selected(b_) && Selected(c_));
  EXPECT_FALSE(Selected(a_));
  Data(R"("action":"deselect","indices":[1])" + Token(token));
  EXPECT_FALSE(Selected(b_) || Selected(c_));
  const simhost::Json restored = Data(R"("action":"restore")" + Token(token));
  EXPECT_EQ(restored.Find("targetCount")->AsNumber(), 0);
  EXPECT_TRUE(SelectionSnapshotsEqual(Anchors(), original));
  // A token restores once.
  EXPECT_EQ(Refusal(R"("action":"restore")" + Token(token)), "选区快照已失效，请重新保存选区");
}

// Two targets are captured, so 0 and 1 are the valid indices and 2 is the first one out of range.
// Fractions, negatives, repeats, text and a bare number are refused as well, and the selection is
// compared after each refusal.
TEST_F(SelectionBatchTest, IndicesAreCheckedBeforeAnythingChanges) {
  doc().SetSelected(a_, true);
  doc().SetSelected(group_, true);
  const std::string token = Capture();
  struct Case {
    const char* indices;
    const char* refusal;
  } cases[] = {
      {"[0,0]", "批量选区索引重复"}, {"[1.5]", "批量选区索引无效"}, {"[-1]", "批量选区索引无效"},
      {"[2]", "批量选区索引无效"},   {"3", "批量选区索引必须是数组"}, {"[\"0\"]", "Expected number"},
  };
  const std::vector<SelectedArtState> before = Anchors();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.indices);
    EXPECT_EQ(Refusal(R"("action":"select","indices":)" + std::string(c.indices) + Token(token)), c.refusal);
    EXPECT_TRUE(SelectionSnapshotsEqual(Anchors(), before));
  }
  // An empty array is valid and selects nothing. Leaving "indices" out is different: then the
  // request covers the whole batch.
  EXPECT_EQ(Data(R"("action":"select","indices":[])" + Token(token)).Find("targetCount")->AsNumber(), 0);
}

TEST_F(SelectionBatchTest, EightSnapshotsAtMostUntilAnotherDocumentOrTimePurgesThem) {
  doc().SetSelected(a_, true);
  std::vector<std::string> tokens;
  for (int i = 0; i < 8; ++i) tokens.push_back(Capture());
  EXPECT_EQ(tokens.back().substr(tokens.back().find('-')), "-8");
  // The ninth capture is refused instead of pushing out an older snapshot.
  EXPECT_EQ(Refusal(R"("action":"capture")"), "原生选区快照未释放，请结束上一批操作");
  Data(R"("action":"release")" + Token(tokens[0]));
  // Releasing an unknown token succeeds but frees no place; the capture that follows uses the one
  // freed by tokens[0].
  Data(R"("action":"release","token":"unknown")");
  Capture();
  // Another document: its first capture purges the others.
  host().AddDocument(simhost::Document::New());
  Capture();
  ASSERT_TRUE(host().ActivateDocument(0));
  Capture();
  // Older than 300,000 ms: refused, and purged by the next capture.
  const std::string old = Capture();
  // One millisecond past the limit. Eight captures then fit into the table again, which would fail
  // at the eighth if even one expired snapshot were still held.
  win32sim::AdvanceTicks(300001);
  EXPECT_EQ(Refusal(R"("action":"restore")" + Token(old)), "选区快照已过期，请重新保存选区");
  for (int i = 0; i < 8; ++i) Capture();
}

// With one segment of a_ selected, selecting whole objects could not give the same state back, so
// the batch is refused although d_ is selected whole. The refusal does not use up the token:
// restoring with it still brings back the exact anchors.
TEST_F(SelectionBatchTest, APartlySelectedPathCanOnlyBeRestored) {
  PathSuiteRef paths(host().Basic());
  ASSERT_EQ(SetPathSegmentSelected(paths, simhost::ArtHandle(a_), 1, 1), kNoErr);
  doc().SetSelected(d_, true);
  const std::vector<SelectedArtState> original = Anchors();
  const std::string token = Capture();
  EXPECT_EQ(Refusal(R"("action":"select")" + Token(token)), "局部锚点选区请使用原样恢复");
  Data(R"("action":"clear")");
  Data(R"("action":"restore")" + Token(token));
  EXPECT_TRUE(SelectionSnapshotsEqual(Anchors(), original));
}

// Both objects are deselected first, then the host ignores the selection of d_. The check of the
// result notices this, and a_ must end up deselected again too, not left half way.
TEST_F(SelectionBatchTest, ARefusedSelectRollsBack) {
  doc().SetSelected(a_, true);
  doc().SetSelected(d_, true);
  const std::string token = Capture();
  Data(R"("action":"deselect")" + Token(token));
  const std::vector<SelectedArtState> before = Anchors();
  host().Service<simhost::SelectionFaults>() = {d_, 0};  // ignored
  EXPECT_EQ(Refusal(R"("action":"select")" + Token(token)), "批量选择结果校验失败；已恢复操作前选区");
  EXPECT_TRUE(SelectionSnapshotsEqual(Anchors(), before));
}

TEST_F(SelectionBatchTest, WhatNeedsADocumentSaysSoAndTheRestDoesNot) {
  while (host().HasDocument()) host().CloseDocument(0);
  EXPECT_EQ(Data(R"("action":"probe")").Find("capturePreflight")->AsNumber(), 1);
  Data(R"("action":"release","token":"x")");
  // Even the unknown action gets the message about the document, so that check comes before the
  // action's name is looked at. With a document open the same name is refused as unknown.
  for (const char* action : {"capture", "select", "restore", "clear", "frobnicate"}) {
    SCOPED_TRACE(action);
    EXPECT_EQ(Refusal(R"("action":")" + std::string(action) + R"(","token":"x")"), "请先打开文档");
  }
}

TEST_F(SelectionBatchTest, RequestsAreChecked) {
  EXPECT_EQ(Refusal(R"("action":"frobnicate")"), "未知批量选区操作");
  // Goes around Batch, which would write protocol 1 itself.
  const simhost::ScriptReply wrongProtocol = host().Script("Selection Batch", R"({"protocol":2,"action":"probe"})");
  EXPECT_NE(wrongProtocol.reply.find("不支持的批量选区协议"), std::string::npos);
  doc().SetSelected(a_, true);
  Data(R"("action":"clear")");
  EXPECT_TRUE(Anchors().empty());
  const simhost::Json probe = Data(R"("action":"probe")");
  EXPECT_EQ(probe.Find("protocol")->AsNumber(), 1);
  EXPECT_EQ(probe.Find("action")->AsString(), "probe");
  // The duration varies from run to run, so just its presence is checked.
  EXPECT_NE(probe.Find("durationMs"), nullptr);
}

class SelectionBatchNotReadyTest : public SelectionBatchTest {
 protected:
  void SetUp() override {
    // Must be armed before Startup, when the notifiers are added. Startup still succeeds, and the
    // missing notifier shows up later as a refusal. No artwork is made here, so the ids of the
    // base fixture stay unset.
    host().Service<simhost::Notifiers>().FailNthAdd(6, 1234);
    ASSERT_EQ(host().Startup(), kNoErr);
    started_ = true;
  }
};

TEST_F(SelectionBatchNotReadyTest, EvenAProbeWaitsForTheNativeServices) {
  EXPECT_EQ(Refusal(R"("action":"probe")"), "原生选区生命周期通知未就绪");
  // The refusal is also written to the log with its prefix.
  EXPECT_NE(Log().find(std::string(kPrefix) + "原生选区生命周期通知未就绪\r\n"), std::string::npos);
}

}  // namespace
}  // namespace pexa
