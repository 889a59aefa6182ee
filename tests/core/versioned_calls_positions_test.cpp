/*
 * Checks that each versioned call wrapper reaches the right function slot, with the right
 * arguments, for whichever suite version the host offers. A table describes each call: the suite,
 * the one version left available, the code that makes the call, and the expected slot, argument
 * text and result. The test hides the other versions, runs the call and compares the last entry of
 * the simulated host's call journal with the row. Calls are stored as functions and run later, so
 * each acquires its suite only after the versions have been hidden.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/strings/host_string.h"
#include "core/strings/string_suites.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_handles.h"
#include "core/suites/suite_ref.h"
#include "core/versioned_calls/document_calls.h"
#include "core/versioned_calls/drawer_calls.h"
#include "core/versioned_calls/path_calls.h"
#include "core/versioned_calls/tool_calls.h"
#include "core/versioned_calls/undo_calls.h"
#include "sdk/suites/ai_document_list.h"
#include "simhost/suites/drawings.h"
#include "simhost/suites/suite_calls.h"
#include "tests/support/test_env.h"

namespace {
using namespace pexa;

// Calls made with null handles, outside any message: the host refuses them.
constexpr ASErr kParm = kBadParameterCode;

// The string suites are held for the whole test because the text calls build host strings. They
// are therefore the two suites still outstanding at the end.
class VersionedCallsTest : public pexa_test::HostTest {
 protected:
  void SetUp() override { ASSERT_EQ(EnsureStringSuites(host().Basic()), kNoErr); }
  void TearDown() override { ReleaseStringSuites(host().Basic()); }

  // Leaves only `version` of the suite, so that every version walk lands on it.
  void OnlyVersion(const char* suite, const std::vector<int32_t>& versions, int32_t version) {
    // The wanted version is also set to available, which undoes any earlier hiding of it.
    for (int32_t v : versions) host().Suites().SetMissing(suite, v, v != version);
  }
};

// These lists must name the versions a wrapper may try. OnlyVersion hides just what is listed, so
// a version left out could still be obtained and the row would run on the wrong one. Numbering has
// gaps, such as document 17 and 18 or undo 11.
const std::vector<int32_t> kTool = {16, 17, 18, 19};
const std::vector<int32_t> kDocument = {16, 19, 20, 21};
const std::vector<int32_t> kDocumentList = {10, 11, 12};
const std::vector<int32_t> kView = {13, 14, 15, 16};
const std::vector<int32_t> kPath = {12, 13};
const std::vector<int32_t> kPathStyle = {13, 14};
const std::vector<int32_t> kUndo = {8, 9, 10, 12};
const std::vector<int32_t> kDrawer = {5, 6, 7, 8, 9};

using Call = std::function<ASErr(const SPBasicSuite*)>;

// One expected call. The code is what the wrapper returns; the other expectations are read from
// the journal.
struct Row {
  const char* what;
  const char* suite;
  // Points at one of the lists above, which live as long as the program, so rows can be copied
  // freely.
  const std::vector<int32_t>* versions;
  int32_t version;
  Call call;
  // Zero-based index of the function within the suite of that version.
  size_t position;
  // The journal's rendering of the arguments: "ptr" for a non-null pointer, whose address would
  // differ between runs, and "null" for a null one.
  std::string arguments;
  ASErr code;
};

// This is a suite call too and adds its own journal entry ahead of the call under test, so the
// test looks at the last entry. An error is not reported; the handle starts as null.
AIToolHandle SelectedTool(const ToolSuiteHandle& tools) {
  AIToolHandle tool = nullptr;
  GetSelectedTool(tools, &tool);
  return tool;
}

AIAnnotatorDrawer* NewDrawer() { return simhost::Host::Current().Service<simhost::Drawings>().NewDrawer(); }

// The suite handle is created inside the lambda, not here: the table is built before any version
// is hidden, and a handle made now would hold the wrong one.
Call ToolName(bool set) {
  return [set](const SPBasicSuite* b) {
    ToolSuiteHandle tools(b);
    const char* name = nullptr;
    return set ? SetSelectedToolByName(tools, "Adobe Select Tool") : GetSelectedToolName(tools, &name);
  };
}

// The title holds a non-ASCII letter to tell the two text forms apart. The UTF-8 bytes C3 AF reach
// version 18 as the single platform byte EF, while version 19 gets a host string that the journal
// shows as UTF-8 again.
Call ToolText(bool title) {
  return [title](const SPBasicSuite* b) {
    ToolSuiteHandle tools(b);
    AIToolHandle tool = SelectedTool(tools);
    return title ? SetToolTitle(tools, tool, "T\xC3\xAFtle") : SetToolTooltip(tools, tool, "Tip");
  };
}

Call Document(bool sync) {
  return [sync](const SPBasicSuite* b) {
    DocumentSuiteRef documents(b);
    AIDocumentHandle document = nullptr;
    return sync ? SyncDocument(documents) : QueryCurrentDocument(documents, &document);
  };
}

template <class F>
Call View(F f) {
  // The callable is captured by value because the returned Call outlives this function's
  // parameter.
  return [f](const SPBasicSuite* b) {
    DocumentViewSuiteRef views(b);
    return f(views);
  };
}

template <class F>
Call Path(F f) {
  return [f](const SPBasicSuite* b) {
    PathSuiteRef paths(b);
    return f(paths);
  };
}

Call Undo() {
  // The temporary suite reference lives until the end of the full expression, so the suite is
  // still held while the call runs.
  return [](const SPBasicSuite* b) { return UndoTransaction(UndoSuiteRef(b)); };
}

template <class F>
Call Drawer(F f) {
  return [f](const SPBasicSuite* b) {
    AnnotatorDrawerSuiteRef drawers(b);
    // The drawer is made when the row runs, so it comes from the host that is current then, and
    // each row gets a fresh one.
    return f(drawers, NewDrawer());
  };
}

ASErr Text(const AnnotatorDrawerSuiteRef& d, AIAnnotatorDrawer* drawer) {
  // The local string owns the host text and must outlive the draw call, which receives only its
  // handle.
  HostString text("Hi");
  return DrawText(d, drawer, text.get(), AIPoint{5, 6});
}

ASErr Measure(const AnnotatorDrawerSuiteRef& d, AIAnnotatorDrawer* drawer) {
  HostString text("Hi");
  AIRect bounds{};
  // The false flag is the first 0 in the expected argument text; from version 6 on, a further 0
  // follows the bounds pointer.
  return MeasureText(d, drawer, text.get(), AIPoint{5, 6}, false, &bounds);
}

std::vector<Row> Rows() {
  // The view lambdas capture this point by value. They run after this function has returned, so a
  // reference would dangle.
  AIRealPoint artwork{10, 20};
  std::vector<Row> rows = {
      {"selected tool name", kAIToolSuite, &kTool, 16, ToolName(false), 29, "ptr", kNoErr},
      {"selected tool by name", kAIToolSuite, &kTool, 16, ToolName(true), 32, "\"Adobe Select Tool\"", kNoErr},
      {"title as platform text", kAIToolSuite, &kTool, 18, ToolText(true), 15, "ptr \"T\xEFtle\"", kNoErr},
      {"title as host string", kAIToolSuite, &kTool, 19, ToolText(true), 15, "ptr \"T\xC3\xAFtle\"", kNoErr},
      {"tooltip", kAIToolSuite, &kTool, 16, ToolText(false), 17, "ptr \"Tip\"", kNoErr},
      {"selected tool", kAIToolSuite, &kTool, 17,
       [](const SPBasicSuite* b) {
         AIToolHandle tool = nullptr;
         return GetSelectedTool(ToolSuiteHandle(b), &tool);
       },
       6, "ptr", kNoErr},
      {"select tool", kAIToolSuite, &kTool, 17,
       [](const SPBasicSuite* b) {
         ToolSuiteHandle tools(b);
         return SetSelectedTool(tools, SelectedTool(tools));
       },
       7, "ptr", kNoErr},
      {"tool number", kAIToolSuite, &kTool, 19,
       [](const SPBasicSuite* b) {
         ToolSuiteHandle tools(b);
         AIToolType number = -1;
         return GetToolNumber(tools, SelectedTool(tools), &number);
       },
       12, "ptr ptr", kNoErr},
      {"current document", kAIDocumentSuite, &kDocument, 16, Document(false), 19, "ptr", kNoErr},
      {"sync document", kAIDocumentSuite, &kDocument, 16, Document(true), 36, "", kNoErr},
      {"count documents", kAIDocumentListSuite, &kDocumentList, 11,
       [](const SPBasicSuite* b) {
         int32_t count = 0;
         return CountDocuments(DocumentListSuiteRef(b), &count);
       },
       0, "ptr", kNoErr},
      {"view bounds", kAIDocumentViewSuite, &kView, 14, View([](const DocumentViewSuiteRef& v) {
         // The view rows pass a null view and still expect success, unlike the path rows, where a
         // null art handle is refused.
         AIRealRect bounds{};
         return GetViewBounds(v, nullptr, &bounds);
       }),
       0, "null ptr", kNoErr},
      {"artwork to view", kAIDocumentViewSuite, &kView, 13, View([artwork](const DocumentViewSuiteRef& v) {
         AIPoint out{};
         return ArtworkPointToViewPoint(v, nullptr, &artwork, &out);
       }),
       5, "null (10,20) ptr", kNoErr},
      {"nth view", kAIDocumentViewSuite, &kView, 13, View([](const DocumentViewSuiteRef& v) {
         AIDocumentViewHandle view = nullptr;
         return GetNthView(v, 0, &view);
       }),
       8, "0 ptr", kNoErr},
      {"segment count", kAIPathSuite, &kPath, 12, Path([](const PathSuiteRef& p) {
         uint16_t count = 0;
         // This row and the undo texts name the suite member directly through HostCall instead of
         // a named wrapper, so they check the slot order of the declared suite itself.
         return HostCall(p.As<AIPathSuite>(), &AIPathSuite::GetPathSegmentCount, AIArtHandle{}, &count);
       }),
       0, "null ptr", kParm},
      {"set segment count", kAIPathSuite, &kPath, 13,
       Path([](const PathSuiteRef& p) { return SetPathSegmentCount(p, nullptr, 4); }), 1, "null 4", kParm},
      {"read segments", kAIPathSuite, &kPath, 12, Path([](const PathSuiteRef& p) {
         // The buffer holds as many segments as the call asks for: two, starting at index 1.
         AIPathSegment segments[2];
         return GetPathSegments(p, nullptr, 1, 2, segments);
       }),
       2, "null 1 2 ptr", kParm},
      {"write segments", kAIPathSuite, &kPath, 13, Path([](const PathSuiteRef& p) {
         const AIPathSegment segments[1] = {};
         return SetPathSegments(p, nullptr, 0, 1, segments);
       }),
       3, "null 0 1 ptr", kParm},
      {"closed", kAIPathSuite, &kPath, 12, Path([](const PathSuiteRef& p) {
         ASBoolean flag = 0;
         return GetPathClosed(p, nullptr, &flag);
       }),
       6, "null ptr", kParm},
      {"set closed", kAIPathSuite, &kPath, 12, Path([](const PathSuiteRef& p) { return SetPathClosed(p, nullptr, 1); }),
       7, "null 1", kParm},
      {"guide", kAIPathSuite, &kPath, 13, Path([](const PathSuiteRef& p) {
         ASBoolean flag = 0;
         return GetPathGuide(p, nullptr, &flag);
       }),
       8, "null ptr", kParm},
      {"segment selected", kAIPathSuite, &kPath, 13, Path([](const PathSuiteRef& p) {
         uint16_t selection = 0;
         return GetPathSegmentSelected(p, nullptr, 3, &selection);
       }),
       10, "null 3 ptr", kParm},
      {"path style", kAIPathStyleSuite, &kPathStyle, 14,
       [](const SPBasicSuite* b) {
         ASBoolean first = 0;
         ASBoolean second = 0;
         return GetPathStyle(PathStyleSuiteRef(b), nullptr, nullptr, &first, &second);
       },
       23, "null null ptr ptr", kParm},
      {"set path style", kAIPathStyleSuite, &kPathStyle, 13,
       [](const SPBasicSuite* b) { return SetPathStyle(PathStyleSuiteRef(b), nullptr, nullptr, 1, 0); }, 24,
       "null null 1 0", kParm},
      {"current path style", kAIPathStyleSuite, &kPathStyle, 14,
       [](const SPBasicSuite* b) {
         // Four null outputs show that the wrapper hands null pointers on unchanged instead of
         // replacing or refusing them.
         return GetCurrentPathStyle(PathStyleSuiteRef(b), nullptr, nullptr, nullptr, nullptr);
       },
       25, "null null null null", kParm},
      {"undo texts", kAIUndoSuite, &kUndo, 10,
       [](const SPBasicSuite* b) {
         // Both handles are real here, so the expected refusal comes from calling outside a
         // message and not from a null argument.
         HostString undo("Undo move");
         HostString redo("Redo move");
         return HostCall(UndoSuiteRef(b).As<AIUndoSuite>(), &AIUndoSuite::SetUndoText, undo.get(), redo.get());
       },
       0, "\"Undo move\" \"Redo move\"", kParm},
      {"draw colour", kAIAnnotatorDrawerSuite, &kDrawer, 7,
       Drawer([](const AnnotatorDrawerSuiteRef& d, AIAnnotatorDrawer* drawer) {
         // The lambda returns kNoErr itself, so for this row and the others written this way the
         // journal is the real check and the code column adds nothing.
         SetDrawColor(d, drawer, AIRGBColor{65535, 0, 128});
         return kNoErr;
       }),
       0, "ptr rgb(65535,0,128)", kNoErr},
      {"line width", kAIAnnotatorDrawerSuite, &kDrawer, 9,
       Drawer([](const AnnotatorDrawerSuiteRef& d, AIAnnotatorDrawer* drawer) {
         SetDrawLineWidth(d, drawer, 3);
         return kNoErr;
       }),
       2, "ptr 3", kNoErr},
      {"dashed", kAIAnnotatorDrawerSuite, &kDrawer, 5,
       Drawer([](const AnnotatorDrawerSuiteRef& d, AIAnnotatorDrawer* drawer) {
         SetDrawLineDashed(d, drawer, true);
         return kNoErr;
       }),
       4, "ptr 1", kNoErr},
      {"line", kAIAnnotatorDrawerSuite, &kDrawer, 6,
       Drawer([](const AnnotatorDrawerSuiteRef& d, AIAnnotatorDrawer* drawer) {
         return DrawLine(d, drawer, AIPoint{1, 2}, AIPoint{3, 4});
       }),
       6, "ptr (1,2) (3,4)", kNoErr},
      {"rect", kAIAnnotatorDrawerSuite, &kDrawer, 8,
       Drawer([](const AnnotatorDrawerSuiteRef& d, AIAnnotatorDrawer* drawer) {
         return DrawRect(d, drawer, AIRect{1, 2, 3, 4}, true);
       }),
       7, "ptr [1,2,3,4] 1", kNoErr},
      {"polygon", kAIAnnotatorDrawerSuite, &kDrawer, 9,
       Drawer([](const AnnotatorDrawerSuiteRef& d, AIAnnotatorDrawer* drawer) {
         // Here the count is in points: three points, count 3.
         const AIPoint points[3] = {{0, 0}, {4, 0}, {0, 4}};
         return DrawPolygon(d, drawer, points, 3, false);
       }),
       8, "ptr [(0,0),(4,0),(0,4)] 3 0", kNoErr},
      {"path", kAIAnnotatorDrawerSuite, &kDrawer, 5,
       Drawer([](const AnnotatorDrawerSuiteRef& d, AIAnnotatorDrawer* drawer) {
         // Here the count is in segments of three points each, so count 1 goes with three points,
         // and the journal lists all three.
         const AIPoint points[3] = {{1, 0}, {2, 0}, {3, 0}};
         return DrawPath(d, drawer, AIPoint{0, 0}, points, 1, false);
       }),
       10, "ptr (0,0) [(1,0),(2,0),(3,0)] 1 0", kNoErr},
      {"font size", kAIAnnotatorDrawerSuite, &kDrawer, 6,
       Drawer([](const AnnotatorDrawerSuiteRef& d, AIAnnotatorDrawer* drawer) {
         SetDrawFontSize(d, drawer, 11.5);
         return kNoErr;
       }),
       16, "ptr 11.5", kNoErr},
      {"font preset", kAIAnnotatorDrawerSuite, &kDrawer, 8,
       Drawer(
           [](const AnnotatorDrawerSuiteRef& d, AIAnnotatorDrawer* drawer) { return SetDrawFontPreset(d, drawer, 2); }),
       18, "ptr 2", kNoErr},
      {"font by name", kAIAnnotatorDrawerSuite, &kDrawer, 9,
       Drawer([](const AnnotatorDrawerSuiteRef& d, AIAnnotatorDrawer* drawer) {
         HostString name("DejaVuSans");
         return SetDrawFontByName(d, drawer, name.get());
       }),
       20, "ptr \"DejaVuSans\"", kNoErr},
  };
  // Calls whose position or argument form moves with the version.
  for (int32_t v : {17, 18, 19}) {
    // Version 16 has these two calls at 29 and 32, as in the fixed rows above; from 17 on they are
    // at 27 and 33. One moves down and the other up, so no common offset would do.
    rows.push_back({"selected tool name", kAIToolSuite, &kTool, v, ToolName(false), 27, "ptr", kNoErr});
    rows.push_back(
        {"selected tool by name", kAIToolSuite, &kTool, v, ToolName(true), 33, "\"Adobe Select Tool\"", kNoErr});
  }
  // Both calls sit one slot later than in version 16: 19 becomes 20, and 36 becomes 37.
  for (int32_t v : {19, 20, 21}) {
    rows.push_back({"current document", kAIDocumentSuite, &kDocument, v, Document(false), 20, "ptr", kNoErr});
    rows.push_back({"sync document", kAIDocumentSuite, &kDocument, v, Document(true), 37, "", kNoErr});
  }
  for (int32_t v : kView) {
    // Version 13 is the odd one out: zoom is at 3 there and at 4 later. The other two calls move
    // by two, from 5 to 7 and from 8 to 10. Their version 13 rows are in the fixed list, so only
    // later versions are added below.
    const bool old = v == 13;
    rows.push_back({"zoom", kAIDocumentViewSuite, &kView, v, View([](const DocumentViewSuiteRef& views) {
                      double zoom = 0;
                      return GetViewZoom(views, nullptr, &zoom);
                    }),
                    old ? 3u : 4u, "null ptr", kNoErr});
    if (!old) {
      rows.push_back({"artwork to view", kAIDocumentViewSuite, &kView, v,
                      View([artwork](const DocumentViewSuiteRef& views) {
                        AIPoint out{};
                        return ArtworkPointToViewPoint(views, nullptr, &artwork, &out);
                      }),
                      7, "null (10,20) ptr", kNoErr});
      rows.push_back({"nth view", kAIDocumentViewSuite, &kView, v, View([](const DocumentViewSuiteRef& views) {
                        AIDocumentViewHandle view = nullptr;
                        return GetNthView(views, 0, &view);
                      }),
                      10, "0 ptr", kNoErr});
    }
  }
  for (int32_t v : kPath) {
    rows.push_back({"set segment selected", kAIPathSuite, &kPath, v,
                    Path([](const PathSuiteRef& p) { return SetPathSegmentSelected(p, nullptr, 3, 1); }),
                    v == 12 ? 11u : 12u, "null 3 1", kParm});
  }
  for (int32_t v : kUndo) {
    // The slot is 1 on versions 8 and 9, 3 on version 10 and 4 on version 12.
    rows.push_back({"undo transaction", kAIUndoSuite, &kUndo, v, Undo(), v == 12 ? 4u : v == 10 ? 3u : 1u, "", kParm});
  }
  for (int32_t v : kDrawer) {
    // From version 6 on, the text calls take one more trailing argument, which is passed as 0.
    // Version 5 must be called without it, since its function has a shorter signature.
    const std::string reserved = v == 5 ? "" : " 0";
    rows.push_back(
        {"text", kAIAnnotatorDrawerSuite, &kDrawer, v, Drawer(Text), 13, "ptr \"Hi\" (5,6)" + reserved, kNoErr});
    rows.push_back({"measure text", kAIAnnotatorDrawerSuite, &kDrawer, v, Drawer(Measure), 15,
                    "ptr \"Hi\" (5,6) 0 ptr" + reserved, kNoErr});
  }
  return rows;
}

TEST_F(VersionedCallsTest, EachCallUsesThePositionAndFormOfTheObtainedVersion) {
  for (const Row& row : Rows()) {
    OnlyVersion(row.suite, *row.versions, row.version);
    auto& journal = host().Service<simhost::SuiteCalls>();
    journal.SetEnabled(true);
    // Cleared per row, so an entry left by an earlier row cannot stand in for a call that was
    // never made.
    journal.Clear();
    const ASErr code = row.call(host().Basic());
    const std::string label = std::string(row.what) + " on v" + std::to_string(row.version);
    EXPECT_EQ(code, row.code) << label;
    // Helper calls (the selected tool) come first; the call itself is the last one.
    ASSERT_FALSE(journal.All().empty()) << label;
    const simhost::SuiteCall& call = journal.All().back();
    EXPECT_EQ(call.suite, row.suite) << label;
    EXPECT_EQ(call.version, row.version) << label;
    EXPECT_EQ(call.position, row.position) << label;
    EXPECT_EQ(call.arguments, row.arguments) << label;
    // Makes the suite complete again, because the next row may use a different suite and would not
    // undo this hiding.
    for (int32_t v : *row.versions) host().Suites().SetMissing(row.suite, v, false);
  }
  // Only the suites taken in SetUp remain, so each handle and reference made by the rows has given
  // its suite back.
  EXPECT_EQ(host().Suites().OutstandingSuites(),
            (std::vector<std::string>{"AI Unicode String Suite v10", "SP Blocks Suite v2"}));
}

}  // namespace
