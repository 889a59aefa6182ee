// Barcode Text driven as the panel drives it: the marked frame found over every layer, its
// duplicate proven and named, and every refusal and fault leaving the document as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_layer.h"
#include "simhost/io/document_json.h"
#include "simhost/json.h"
#include "simhost/suites/duplicate_faults.h"
#include "simhost/suites/handles.h"
#include "tests/prepress/craft_host_test.h"

namespace {
using pexa_test::CraftError;
using simhost::ArtId;

constexpr ASErr kRefused = 0x4E4F5045;  // 'NOPE', 1313820741
// The token is the full name of the frame to copy, and it doubles as the stem of the copy's name,
// which is the token followed by "_copy".
constexpr char kToken[] = "__pexapro_barcode_text_abc";

// L1 holds a partly selected path and the sublayer L2 (the current layer), whose group "Label"
// holds the selected marked frame. Beside it: a second token used twice, a path carrying a
// token, a frame in a locked group, one on a hidden layer and an area frame threaded with another.
constexpr char kDocument[] = R"({"format": "pexa-document", "version": 1, "currentLayer": 1,
  "artboards": [{"name": "Label", "bounds": [0, 300, 300, 0]}],
  "stories": [
    {"text": "6 901234 567892", "chars": [{"length": 2, "fontSize": 9}, {"length": 13, "font": "DejaVu Sans Mono"}]},
    {"text": "twin"}, {"text": "twin"}, {"text": "locked"}, {"text": "hidden"},
    {"text": "threaded text runs on", "chars": [{"length": 21, "fontSize": 30}]}],
  "layers": [
    {"name": "L1", "art": [
      {"kind": "path", "name": "Bars", "closed": true, "segments": [
        {"p": [0, 0], "selection": 1}, {"p": [40, 0]}, {"p": [40, 20], "selection": 1}, {"p": [0, 20]}]},
      {"kind": "text", "name": "__pexapro_barcode_text_twin", "story": 1, "matrix": [1, 0, 0, 1, 0, 100]},
      {"kind": "path", "name": "__pexapro_barcode_text_path", "segments": [{"p": [0, 50]}, {"p": [10, 50]}]},
      {"kind": "group", "locked": true, "children": [
        {"kind": "text", "name": "__pexapro_barcode_text_locked", "story": 3}]},
      {"kind": "layer", "name": "L2", "art": [
        {"kind": "group", "name": "Label", "children": [
          {"kind": "path", "name": "Plate", "closed": true, "segments": [
            {"p": [0, 30]}, {"p": [60, 30]}, {"p": [60, 45]}, {"p": [0, 45]}]},
          {"kind": "text", "name": "__pexapro_barcode_text_abc", "story": 0, "selected": true,
           "matrix": [1, 0, 0, 1, 4, 34]}]},
        {"kind": "text", "name": "__pexapro_barcode_text_twin", "story": 2}]}]},
    {"name": "Hidden", "hidden": true, "art": [
      {"kind": "text", "name": "__pexapro_barcode_text_hidden", "story": 4}]},
    {"name": "Flow", "art": [
      {"kind": "text", "name": "__pexapro_barcode_text_area", "story": 5, "type": "area", "thread": 0, "selected": true,
       "closed": true, "segments": [{"p": [0, 200], "selection": 1}, {"p": [50, 200], "selection": 1},
                                    {"p": [50, 160], "selection": 1}, {"p": [0, 160], "selection": 1}]},
      {"kind": "text", "story": 5, "type": "area", "thread": 1,
       "closed": true, "segments": [{"p": [100, 200]}, {"p": [150, 200]}, {"p": [150, 160]}, {"p": [100, 160]}]}]}]})";

std::string Copy(const std::string& token) {
  return R"({"protocol":1,"action":"copy","token":")" + token + R"("})";
}

// The D stands where the duration was, so this matches only a reply whose duration has been
// masked.
std::string Copied(const std::string& token) {
  return R"({"action":"copy","data":{"copyName":")" + token + R"(_copy"},"durationMs":D,"engine":"PexaRur",)"
         R"("protocol":1,"token":")" + token + R"(","type":"success"})";
}

// Stands in the Art suite's duplicate: hands back the source itself, or nothing.
ASErr DuplicateGivingTheSource(AIArtHandle art, int16_t, AIArtHandle, AIArtHandle* made) {
  *made = art;
  // The success code is the point: the plug-in can notice the wrong result only by comparing the
  // handle with the source, and it must not delete that handle as a failed copy.
  return kNoErr;
}
ASErr DuplicateGivingNothing(AIArtHandle, int16_t, AIArtHandle, AIArtHandle* made) {
  *made = nullptr;
  // Success with a null handle, so checking the error code alone would not catch it.
  return kNoErr;
}

// Each test starts with kDocument open and the plug-in running. Written() turns the current
// document into text, and comparing two such texts is how the tests show that nothing changed,
// selection included.
class BarcodeTextTest : public pexa_test::CraftHostTest {
 protected:
  void SetUp() override {
    // The document is opened before the plug-in is started, so the first request already finds it.
    host().OpenDocument(simhost::ReadDocumentJson(kDocument));
    Start();
  }
  simhost::Document& doc() { return host().CurrentDocument(); }
  std::string Written() { return simhost::WriteDocumentJson(doc()); }
  ArtId Named(const std::string& name) {
    std::vector<ArtId> found = doc().FindByName(name);
    // The check is not fatal. With no match the caller receives ArtId::None, and with several it
    // receives the first, so a test that expects several must call FindByName itself.
    EXPECT_EQ(found.size(), 1u) << name;
    return found.empty() ? ArtId::None : found.front();
  }
  simhost::SuiteRegistry& suites() { return host().Suites(); }
};

// The copy of `token` in `doc`: the top child of the marked frame's container with the same text,
// transform and character styles in a story of its own, not selected; without it the document
// is `before` (selection, anchors included, current layer and source alike).
void ExpectOneCopy(simhost::Document& doc, const std::string& token, const std::string& before) {
  const std::vector<ArtId> sources = doc.FindByName(token);
  const std::vector<ArtId> copies = doc.FindByName(token + "_copy");
  // These two are fatal because the lines below take the first element of each list.
  ASSERT_EQ(sources.size(), 1u);
  ASSERT_EQ(copies.size(), 1u);
  const simhost::Art& s = *doc.art(sources[0]);
  const simhost::Art& c = *doc.art(copies[0]);
  EXPECT_EQ(c.parent(), s.parent());
  // The first child is the topmost one, so this places the copy above everything else in the
  // container.
  EXPECT_EQ(doc.art(s.parent())->children().front(), c.id());
  EXPECT_NE(c.text().story, s.text().story);
  EXPECT_EQ(c.text().matrix, s.text().matrix);
  EXPECT_EQ(doc.story(c.text().story)->text, doc.story(s.text().story)->text);
  EXPECT_EQ(doc.story(c.text().story)->chars, doc.story(s.text().story)->chars);
  // The new story runs through the copy alone, which proves that it is not threaded with the
  // source.
  EXPECT_EQ(doc.story(c.text().story)->frames, std::vector<ArtId>{c.id()});
  // The duplicate of the selected frame came selected; the selection was put back.
  EXPECT_FALSE(c.selected);
  // Removing the copy changes the document passed in, so this has to follow all the checks on the
  // copy. What remains can then be compared with the earlier text in one step.
  ASSERT_TRUE(doc.Delete(c.id()));
  EXPECT_EQ(simhost::WriteDocumentJson(doc), before);
}

TEST_F(BarcodeTextTest, CopiesTheMarkedFrameOnTopOfItsContainer) {
  const std::string before = Written();
  EXPECT_EQ(Ask("Barcode Text", Copy(kToken)), Copied(kToken));
  ExpectOneCopy(doc(), kToken, before);
}

TEST(BarcodeTextThroughPexaHost, CopiesTheFrameInTheSublayer) {
  pexa_test::TestFolder folder;
  const std::filesystem::path document = folder.path() / "label.json", steps = folder.path() / "steps.jsonl",
                              out = folder.path() / "out";
  std::ofstream(document) << kDocument;
  // The request is embedded as a JSON object, not as quoted text, so the text from Copy goes in
  // without escaping.
  std::ofstream(steps) << R"({"script":"Barcode Text","request":)" << Copy(kToken) << "}\n";
  const std::string command = std::string(PEXA_HOST_PATH) + " --doc " + document.string() + " --steps " +
                              steps.string() + " --out " + out.string() + " --plugin " + PEXA_PLUGIN_PATH +
                              " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The file holds a single line because a single step was sent, so it can be parsed whole. The
  // reply comes from the separate host process unmasked and is masked here.
  simhost::Json reply = simhost::Json::Parse(pexa_test::ReadText(out / "replies.jsonl"));
  EXPECT_EQ(pexa_test::MaskDuration(reply.Find("reply")->AsString()), Copied(kToken));
  std::unique_ptr<simhost::Document> written = simhost::LoadDocumentFile((out / "document.json").string());
  // The expected text is kDocument read and written again, not kDocument itself, so that both
  // sides have the writer's layout and differ only where the content does.
  ExpectOneCopy(*written, kToken, simhost::WriteDocumentJson(*simhost::ReadDocumentJson(kDocument)));
}

TEST_F(BarcodeTextTest, ASecondCopyFindsTheMarkedFrameAgain) {
  EXPECT_EQ(Ask("Barcode Text", Copy(kToken)), Copied(kToken));
  EXPECT_EQ(Ask("Barcode Text", Copy(kToken)), Copied(kToken));
  // The first copy's name begins with the token, yet the second request is not refused as a
  // duplicate, so the frame is found by its whole name. Both copies get the same name; a number is
  // not added.
  EXPECT_EQ(doc().FindByName(std::string(kToken) + "_copy").size(), 2u);
}

TEST_F(BarcodeTextTest, AFrameThreadedWithAnotherGetsAnUnthreadedCopy) {
  const std::string token = "__pexapro_barcode_text_area";
  EXPECT_EQ(Ask("Barcode Text", Copy(token)), Copied(token));
  const simhost::Art& source = *doc().art(Named(token));
  const simhost::Art& copy = *doc().art(Named(token + "_copy"));
  // The source keeps its thread of two frames, itself and the unnamed area frame, while the copy
  // below stands alone in its story.
  EXPECT_EQ(doc().story(source.text().story)->frames.size(), 2u);
  EXPECT_EQ(doc().story(copy.text().story)->frames, std::vector<ArtId>{copy.id()});
}

TEST_F(BarcodeTextTest, RefusalsLeaveTheDocumentAsItWas) {
  struct Case {
    std::string request;
    const char* msg;
  };
  // The marker is 23 bytes long, so 96 more letters make 119, which is accepted as a token, and 97
  // make 120, which is refused. Capitals and hyphens are refused too. A well-formed token gets a
  // different message when no text frame carries it, including when a path does. The twin, hidden
  // and locked tokens do name frames, and are refused for the number or the state of those frames.
  const Case cases[] = {
      {R"({"protocol":1,"action":"paste","token":"__pexapro_barcode_text_abc"})", "未知的条码文字操作"},
      {R"({"protocol":1,"action":"copy"})", "Missing field: token"},
      {R"({"protocol":1,"action":"copy","token":7})", "Expected string"},
      {Copy("__pexapro_barcode_text_Abc"), "条码文字标识无效"},
      {Copy("__pexapro_barcode_text_a-b"), "条码文字标识无效"},
      {Copy("__pexapro_barcode_text_" + std::string(97, 'a')), "条码文字标识无效"},  // 120 bytes
      {Copy("__pexapro_barcode_tex"), "条码文字标识无效"},
      // The marker alone and 119 bytes are tokens; no frame carries them.
      {Copy("__pexapro_barcode_text_"), "条码原文字已改变，请重新识别"},
      {Copy("__pexapro_barcode_text_" + std::string(96, 'a')), "条码原文字已改变，请重新识别"},
      {Copy("__pexapro_barcode_text_path"), "条码原文字已改变，请重新识别"},
      {Copy("__pexapro_barcode_text_twin"), "条码文字标识重复"},
      {Copy("__pexapro_barcode_text_hidden"), "请先显示并解锁源图层"},
      {Copy("__pexapro_barcode_text_locked"), "条码文字或父级已锁定或隐藏"},
  };
  const std::string before = Written();
  // One document serves every case, which works because each case checks that the text is still
  // the same before the next one runs.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(Ask("Barcode Text", c.request), CraftError(c.msg, "1"));
    EXPECT_EQ(Written(), before);
  }
}

TEST_F(BarcodeTextTest, AHostWithoutTheMaskSuiteGivesBackTheSevenBefore) {
  const char* const built[] = {"AI Art Suite",        "AI Path Suite",  "AI Path Style Suite",
                               "AI Document Suite",   "AI Layer Suite", "AI Group Suite",
                               "AI Blend Style Suite", "AI Mask Suite"};
  // Paired with built by index, so the two lists must be changed together. The mask suite is last,
  // as the one whose absence is tested.
  const int32_t versions[] = {19, 12, 13, 16, 13, 5, 5, 5};
  std::vector<int> acquired, released;
  for (size_t i = 0; i < std::size(built); ++i) {
    // The counts are taken first because the fixture's start-up may already have acquired some of
    // these suites; only the difference made by the request is checked.
    acquired.push_back(suites().Acquisitions(built[i], versions[i]));
    released.push_back(suites().Releases(built[i], versions[i]));
  }
  suites().SetMissing("AI Mask Suite", 5);
  EXPECT_EQ(Ask("Barcode Text", Copy(kToken)), CraftError("获取蒙版接口 (SDK 1394689636)", "1"));
  for (size_t i = 0; i < std::size(built); ++i) {
    SCOPED_TRACE(built[i]);
    // The first seven are each acquired and released once more. The mask suite at index 7 is
    // refused, so neither of its counts may move: releasing a suite that was not obtained would
    // show here.
    const int more = i < 7 ? 1 : 0;
    EXPECT_EQ(suites().Acquisitions(built[i], versions[i]), acquired[i] + more);
    EXPECT_EQ(suites().Releases(built[i], versions[i]), released[i] + more);
  }
}

TEST_F(BarcodeTextTest, NoDocumentAndAnIncompleteArtSuiteAreRefused) {
  // Slot 35 is the one that names the copy, as the fault cases below show. A null entry is
  // reported before anything is copied, instead of being called.
  suites().SetSlot(kAIArtSuite, 19, 35, nullptr);
  EXPECT_EQ(Ask("Barcode Text", Copy(kToken)), CraftError("条码文字复制接口不完整", "1"));
  ASSERT_TRUE(host().CloseDocument(0));
  // The slot is still empty here, yet the reply is about the document, so the open document is
  // checked before the suite's entries.
  EXPECT_EQ(Ask("Barcode Text", Copy(kToken)), CraftError("请先打开 Illustrator 文档", "1"));
}

TEST_F(BarcodeTextTest, HostFailuresBeforeTheDuplicateCarryTheirStage) {
  // (The art type is read first by the selection save.)
  const std::pair<size_t, const char*> cases[] = {
      {4, "读取条码文字图层"}, {36, "读取条码文字标识"}, {5, "读取条码图层"}, {9, "核对条码父级"},
  };
  const std::string before = Written();
  for (const auto& [position, stage] : cases) {
    SCOPED_TRACE(stage);
    // The chosen function returns kRefused, and the reply must carry the name of the stage with
    // that code in decimal, 1313820741. The stage text is what tells the cases apart, since the
    // code is the same for all.
    suites().SetFunctionFailure(kAIArtSuite, 19, position, kRefused);
    EXPECT_EQ(Ask("Barcode Text", Copy(kToken)), CraftError(std::string(stage) + " (SDK 1313820741)", "1"));
    // Cleared before the next case, so that each request meets a single failing function.
    suites().SetFunctionFailure(kAIArtSuite, 19, position, 0);
    EXPECT_EQ(Written(), before);
  }
  // The layer suite refuses while the current layer is being saved, which has a stage name of its
  // own.
  suites().SetFunctionFailure(kAILayerSuite, 13, 2, kRefused);
  EXPECT_EQ(Ask("Barcode Text", Copy(kToken)), CraftError("保存条码活动图层 (SDK 1313820741)", "1"));
}

// Every failure once the duplicate exists removes it and restores the selection.
TEST_F(BarcodeTextTest, FaultsOfTheDuplicateRemoveItAndRestoreTheSelection) {
  struct Case {
    const char* what;
    const char* token;
    // A plain function pointer, so the lambdas below cannot capture anything and work only through
    // the host they are given.
    void (*fault)(simhost::Host&);
    std::string msg;
  };
  const Case cases[] = {
      {"kept threaded", "__pexapro_barcode_text_area",
       [](simhost::Host& h) { h.Service<simhost::DuplicateFaults>().keepTextThreaded = true; },
       "条码文字副本仍与原稿串接"},
      {"one character's font", kToken,
       [](simhost::Host& h) { h.Service<simhost::DuplicateFaults>().changeFont = {{1, "DejaVu Serif"}}; },
       "条码文字副本格式不一致"},
      {"naming refused", kToken,
       [](simhost::Host& h) { h.Suites().SetFunctionFailure(kAIArtSuite, 19, 35, kRefused); },
       "标记条码文字副本 (SDK 1313820741)"},
      {"duplicate refused", kToken,
       [](simhost::Host& h) { h.Suites().SetFunctionFailure(kAIArtSuite, 19, 3, kRefused); },
       "原生复制条码文字 (SDK 1313820741)"},
      {"the source handed back", kToken,
       [](simhost::Host& h) {
         // The slot stores a generic function pointer, so the compiler cannot check the stub. Its
         // parameters must match those of the suite's duplicate function, which the plug-in calls
         // through the real type.
         h.Suites().SetSlot(kAIArtSuite, 19, 3, reinterpret_cast<SPSuiteFn>(&DuplicateGivingTheSource));
       },
       "文字复制返回了原稿对象"},
      {"nothing handed back", kToken,
       [](simhost::Host& h) {
         h.Suites().SetSlot(kAIArtSuite, 19, 3, reinterpret_cast<SPSuiteFn>(&DuplicateGivingNothing));
       },
       "条码文字副本为空"},
  };
  // The real function is kept before any case replaces it, and is put back after every case.
  const SPSuiteFn duplicate = suites().Slot(kAIArtSuite, 19, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a freshly opened document, so a duplicate left behind by one case cannot make
    // the token ambiguous in the next.
    host().OpenDocument(simhost::ReadDocumentJson(kDocument));
    const std::string before = Written();
    // The fault is set after the text is taken and before the request, so it acts on the request
    // alone.
    c.fault(host());
    EXPECT_EQ(Ask("Barcode Text", Copy(c.token)), CraftError(c.msg, "1"));
    EXPECT_EQ(Written(), before);
    // The three kinds of fault are reset separately: the duplicate's settings, the refused
    // functions and the replaced slot. One left in place would change the message of the next
    // case.
    host().Service<simhost::DuplicateFaults>() = {};
    suites().ClearFunctionFailures();
    suites().SetSlot(kAIArtSuite, 19, 3, duplicate);
  }
}

TEST_F(BarcodeTextTest, AFailedDisposalIsAddedToTheMessage) {
  const std::string token = "__pexapro_barcode_text_area";
  const ArtId source = Named(token);
  host().Service<simhost::DuplicateFaults>().keepTextThreaded = true;
  // Slot 1 of the Art suite is made to fail so that the unwanted duplicate cannot be removed. The
  // first fault's message stays in front and the clean-up failure is appended to it.
  suites().SetFunctionFailure(kAIArtSuite, 19, 1, kRefused);
  EXPECT_EQ(Ask("Barcode Text", Copy(token)),
            CraftError("条码文字副本仍与原稿串接；文字副本清理失败，请检查画布", "1"));
  // The duplicate stays (with the source's name, as duplicates are) and still threaded; it came
  // selected like its source, and the selection was put back.
  const std::vector<ArtId> marked = doc().FindByName(token);
  ASSERT_EQ(marked.size(), 2u);
  // The duplicate has the same name as its source, so it is told apart by its id and not by its
  // position in the list.
  const ArtId copy = marked[0] == source ? marked[1] : marked[0];
  // The source and its partner make two frames, and the duplicate kept in the thread is the third.
  EXPECT_EQ(doc().story(doc().art(copy)->text().story)->frames.size(), 3u);
  EXPECT_FALSE(doc().art(copy)->selected);
  EXPECT_TRUE(doc().art(source)->selected);
  // The other frame that was selected at the start is selected again as well, so the selection is
  // restored in full even though the clean-up failed.
  EXPECT_TRUE(doc().art(Named(kToken))->selected);
}

}  // namespace
