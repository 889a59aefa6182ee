/*
 * Wraps the native text search in a request protocol that can put the earlier object selection
 * back. HandleTextSearch parses the message and turns exceptions into reply text; RunTextSearch
 * validates the request, drops sessions of other documents and passes on to Find or
 * PrepareRestoreOrRestore. The steps share the session map: a find with matches adds an entry,
 * prepareRestore gives it a token, and restore consumes it. Between those last two the caller has
 * to clear the selection itself.
 */
#include "text/search/text_search.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <vector>

#include "artwork/selection/selection_snapshot.h"
#include "artwork/selection/selection_suites.h"
#include "core/dispatch/script_message_input.h"
#include "core/errors.h"
#include "core/json/json_parser.h"
#include "core/json/json_writer.h"
#include "core/log.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_holder.h"
#include "core/suites/suite_ref.h"
#include "core/text_engine/ate_wrappers.h"
#include "core/versioned_calls/document_calls.h"
#include "host_services/services.h"
#include "platform/win32.h"
#include "text/search/find_text.h"
#include "text/search/text_search_sessions.h"
#include "text/services.h"

namespace pexa {

namespace {

// Caps the incoming request as well as the reply read back from Find Text.
constexpr uint64_t kTextSearchJsonMaxBytes = 262144;
constexpr size_t kMaxSessionIdBytes = 256;

// Replaces a value already stored under the key; Find relies on this to turn the `supported` set
// by RunTextSearch into false.
JsonValue& Put(JsonValue& object, const char* key, JsonValue value) { return object.members[key] = std::move(value); }

bool IsEditingText(const SPBasicSuite* basic) {
  DocumentSuiteHolder holder;
  ThrowIfSdkError(AcquireHeldSuite(basic, kAIDocumentSuite, kAIDocumentSuiteVersion, &holder), "读取文字选区接口失败");
  ASBoolean focus = 0;
  const ASErr code = HostCall(static_cast<const AIDocumentSuite*>(holder.Get()), &AIDocumentSuite::GetTextEditingState, &focus);
  // Released before the code is checked, because the check throws and would leave the suite held.
  ReleaseHeldSuite(basic, kAIDocumentSuite, kAIDocumentSuiteVersion, &holder);
  ThrowIfSdkError(code, "读取文字编辑状态失败");
  return focus != 0;
}

// Walks the trees with an explicit stack, so deep nesting costs no call stack. A host error throws
// instead of returning a partial set, which a later comparison would take for a changed structure.
ArtHandleSet CollectScopeObjects(SelectionSuites& suites, const std::vector<AIArtHandle>& list, bool skipTextContents) {
  ArtHandleSet set;
  // Reversed so that the first object of the list is popped first.
  std::vector<AIArtHandle> stack(list.rbegin(), list.rend());
  while (!stack.empty()) {
    AIArtHandle art = stack.back();
    stack.pop_back();
    // The set doubles as the visited mark: an object listed twice, or listed along with its own
    // ancestor, is expanded once.
    if (art == nullptr || !set.insert(art).second) continue;
    int16_t type = 0;
    ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetArtType, art, &type), "读取查找范围对象类型失败");
    // The frame itself is already in the set; just its children are left out.
    if (skipTextContents && type == kAITextFrameArt) continue;
    AIArtHandle child = nullptr;
    ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetArtFirstChild, art, &child), "读取查找范围子对象失败");
    while (child != nullptr) {
      stack.push_back(child);
      AIArtHandle next = nullptr;
      ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetArtSibling, child, &next), "读取查找范围同级对象失败");
      child = next;
    }
  }
  return set;
}

// Starts from the root art of each layer and, unlike the walks over the saved selection, goes into
// text frames too. A layer without root art adds nothing.
ArtHandleSet CollectDocumentObjects(SelectionSuites& suites) {
  std::vector<AIArtHandle> roots;
  AILayerHandle layer = nullptr;
  ThrowIfSdkError(HostCall(suites.layer, &AILayerSuite::GetFirstLayer, &layer), "读取查找文档图层失败");
  while (layer != nullptr) {
    AIArtHandle root = nullptr;
    ThrowIfSdkError(HostCall(suites.art, &AIArtSuite::GetFirstArtOfLayer, layer, &root), "读取查找图层根对象失败");
    if (root != nullptr) roots.push_back(root);
    AILayerHandle next = nullptr;
    ThrowIfSdkError(HostCall(suites.layer, &AILayerSuite::GetNextLayer, layer, &next), "读取查找文档下一图层失败");
    layer = next;
  }
  return CollectScopeObjects(suites, roots, false);
}

void VerifyPreSearchStructure(SelectionSuites& suites, const TextSearchSession& session, AIDocumentHandle document,
                              const ArtHandleSet& documentObjects) {
  // Checks the saved snapshot against the document's present objects, then walks the saved groups
  // again. The walk must skip text contents exactly as VerifyTextSearchRestore did when it filled
  // session.structure, or the two sets would differ with nothing changed.
  ValidateSelectionSnapshot(suites, session.preSearch, document, &documentObjects);
  RequireOrThrow(CollectScopeObjects(suites, session.preSearch.topLevelGroups, true) == session.structure,
                 "原始对象结构已变化，请重新选择对象");
}

// Whether reselecting the top-level objects gives back exactly the saved selection.
bool VerifyTextSearchRestore(SelectionSuites& suites, TextSearchSession& session) {
  // Has to run before the search changes the selection. Besides giving its verdict it fills
  // session.structure, which VerifyPreSearchStructure later compares with.
  const SelectionSnapshot& pre = session.preSearch;
  session.structure = CollectScopeObjects(suites, pre.topLevelGroups, true);
  if (session.structure.empty()) return false;
  // Restoring selects whole trees, which cannot reproduce a selection recorded segment by segment.
  for (const SelectedArtState& item : pre.items)
    if (!item.segmentSelection.empty()) return false;
  // Each object under the top-level groups must be saved as fully selected. A group with one
  // unselected child fails here, because selecting its tree would take in that child as well.
  for (AIArtHandle art : session.structure) {
    bool found = false;
    for (const SelectedArtState& item : pre.items)
      if (item.art == art && (item.userAttrs & kArtFullySelected) != 0) found = true;
    if (!found) return false;
  }
  // The opposite direction: a saved item must lie in the structure itself or reach it through its
  // recorded containers, or reselecting the groups would miss it. Groups and compound paths are
  // passed over, so one outside the structure does not by itself turn the search down.
  for (size_t i = 0; i < pre.items.size(); ++i) {
    const SelectedArtState& item = pre.items[i];
    if (item.artType == kAIGroupArt || item.artType == kAICompoundPathArt) continue;
    ArtHandleSet seen;
    AIArtHandle at = item.art;
    while (at != nullptr && session.structure.count(at) == 0) {
      // Stops on a container chain that leads back to itself.
      if (!seen.insert(at).second) return false;
      AIArtHandle container = nullptr;
      // containers runs parallel to items: entry k is the container of item k. An object not among
      // the items leaves null, which ends the walk as a failure.
      for (size_t k = 0; k < pre.items.size(); ++k)
        if (pre.items[k].art == at) container = pre.containers[k];
      at = container;
    }
    if (at == nullptr) return false;
  }
  return true;
}

bool SameLeafSelection(SelectionSuites& suites, const std::vector<SelectedArtState>& a,
                       const std::vector<SelectedArtState>& b) {
  return SelectionSnapshotsEqual(ListSnapshotLeafItems(suites, a), ListSnapshotLeafItems(suites, b));
}

void RedrawAfterSelectionChange(const SPBasicSuite* basic) {
  DocumentSuiteHolder holder;
  ThrowIfSdkError(AcquireHeldSuite(basic, kAIDocumentSuite, kAIDocumentSuiteVersion, &holder), "读取选区更新接口失败");
  const ASErr code = HostCall(static_cast<const AIDocumentSuite*>(holder.Get()), &AIDocumentSuite::RedrawDocument);
  // Released before the check that may throw, as in IsEditingText.
  ReleaseHeldSuite(basic, kAIDocumentSuite, kAIDocumentSuiteVersion, &holder);
  ThrowIfSdkError(code, "更新查找前对象选区失败");
}

void RestorePreSearchSelection(const SPBasicSuite* basic, SelectionSuites& suites, const PathSuiteRef& paths,
                               const TextSearchSession& session, AIDocumentHandle document) {
  // Comes first because the saved handles are used right after; if the structure has changed, this
  // throws before the selection is touched.
  VerifyPreSearchStructure(suites, session, document, CollectDocumentObjects(suites));
  for (AIArtHandle top : session.preSearch.topLevelGroups) suites.SelectArtTree(top);
  ThrowIfSdkError(SyncDocument(suites.document), "同步查找前对象选区失败");
  RedrawAfterSelectionChange(basic);
  // The result is read back and compared with the saved selection, so a normal return means that
  // the leaf items agree and not merely that the host calls succeeded.
  const std::vector<SelectedArtState> current = CaptureSelectionAnchors(suites, paths);
  if (SameLeafSelection(suites, current, session.preSearch.items)) return;
  // From here on the restore has failed; the rest logs how the two selections differ and ends in
  // the throw.
  LogValue("text search restore expected", static_cast<int32_t>(session.preSearch.items.size()));
  LogValue("text search restore actual", static_cast<int32_t>(current.size()));
  int32_t differing = 0;
  for (const SelectedArtState& now : current) {
    const SelectedArtState* saved = nullptr;
    for (const SelectedArtState& s : session.preSearch.items)
      if (s.art == now.art) saved = &s;
    if (saved != nullptr && saved->userAttrs == now.userAttrs && saved->segmentSelection == now.segmentSelection) continue;
    // Details are logged for the first four differing objects. Expected flags of -1 mark an object
    // that was not in the saved selection.
    if (differing++ < 4) {
      LogValue("text search restore type", now.artType);
      LogValue("text search restore expected flags", saved ? static_cast<int32_t>(saved->userAttrs) : -1);
      LogValue("text search restore actual flags", static_cast<int32_t>(now.userAttrs));
    }
  }
  int32_t missing = 0;
  for (const SelectedArtState& s : session.preSearch.items) {
    bool met = false;
    for (const SelectedArtState& now : current) met = met || now.art == s.art;
    if (!met) ++missing;
  }
  LogValue("text search restore missing", missing);
  RequireOrThrow(false, "查找前对象选区恢复校验失败");
}

// A failed query counts as no document, which Find reports as a request to open one.
AIDocumentHandle CurrentDocument(SelectionSuites& suites) {
  AIDocumentHandle document = nullptr;
  if (QueryCurrentDocument(suites.document, &document) != kNoErr) return nullptr;
  return document;
}

// The find step: Find Text on a payload made of the validated values only, so that a key
// nested elsewhere in the request cannot steer it.
void Find(SPBasicSuite* basic, const JsonValue& request, const std::string& sessionId, JsonValue& data) {
  SelectionSuites suites(basic);
  PathSuiteRef paths(basic);
  const AIDocumentHandle document = CurrentDocument(suites);
  RequireOrThrow(document != nullptr, "请先打开一个文档");
  RequireOrThrow(!OptionalBool(request, "useRegex", false), "此原生查找路径仅支持普通文本");
  const std::string findString = HasMember(request, "findString") ? AsJsonString(RequireMember(request, "findString")) : "";
  RequireOrThrow(!findString.empty(), "请输入查找内容");
  // Answered as unsupported, not as an error, before the selection has been touched or a session
  // made.
  if (IsEditingText(basic)) {
    Put(data, "supported", MakeJsonBool(false));
    return;
  }
  auto& sessions = TextSearchSessions();
  // Checked before the search runs, since a session refused afterwards would leave the matches
  // selected with no way back. An id in use is refused too: emplace would keep the old entry and
  // drop the new one.
  RequireOrThrow(sessions.size() < kMaxTextSearchSessions && sessions.count(sessionId) == 0,
                 "查找会话未释放，请结束上一批查找");
  const uint64_t start = GetTickCount64();
  ThrowIfSdkError(SyncDocument(suites.document), "同步查找前选区失败");
  TextSearchSession session;
  session.documentId = CurrentDocumentId();
  session.preSearch = CaptureSelectionSnapshot(suites, paths, document);
  RequireOrThrow(!session.preSearch.items.empty(), "请先在文档中选择对象");
  // A selection that could not be restored exactly is turned down while it is still untouched, so
  // nothing has to be undone.
  if (!VerifyTextSearchRestore(suites, session)) {
    Put(data, "supported", MakeJsonBool(false));
    return;
  }
  // From here the search may have replaced the selection, so an exception leads to the restore in
  // the handler below.
  try {
    JsonValue payload = MakeJsonObject();
    Put(payload, "findString", MakeJsonString(findString));
    Put(payload, "highlightMatches", MakeJsonBool(true));
    Put(payload, "requireWholePointFrames", MakeJsonBool(true));
    Put(payload, "sessionId", MakeJsonString(sessionId));
    Put(payload, "useRegex", MakeJsonBool(false));
    std::string text;
    bool success = false;
    ThrowIfSdkError(RunFindText(basic, SerializeJson(payload), text, success), "原生查找失败");
    // `text` holds the error message when the search failed and the JSON reply when it succeeded,
    // so it is parsed after this check.
    RequireOrThrow(success, text);
    const JsonValue reply = JsonParser(text, kTextSearchJsonMaxBytes, kDefaultJsonMaxValues).Parse();
    const JsonValue& found = RequireMember(reply, "data");
    // A refusal by Find Text is passed on as unsupported, and no session is kept.
    if (HasMember(found, "supported") && !AsJsonBool(RequireMember(found, "supported"))) {
      Put(data, "supported", MakeJsonBool(false));
      return;
    }
    const double count = AsJsonNumber(RequireMember(found, "count"));
    Put(data, "count", MakeJsonNumber(count));
    Put(data, "validCount", MakeJsonNumber(0));
    const auto elapsed = static_cast<int32_t>(GetTickCount64() - start);
    Put(data, "durationMs", MakeJsonNumber(elapsed));
    // Without matches no session is kept: a later prepareRestore for this id answers
    // clearSelection false, and a restore throws.
    if (count > 0) {
      // The selection the search left behind. prepareRestore compares with it to tell whether the
      // selection has been changed since.
      session.matchedSelection = ListSnapshotLeafItems(suites, CaptureSelectionAnchors(suites, paths));
      RequireOrThrow(!session.matchedSelection.empty(), "匹配文本未能选中");
      // The move comes after the steps that may fail, because the handler below restores from
      // `session` and needs it filled.
      sessions.emplace(sessionId, std::move(session));
    }
    LogValue("text search workflow ms", elapsed);
  } catch (...) {
    // If the restore works, the original error goes on to the caller. If it fails too, its cause
    // goes to the log and the caller is asked to select the objects again.
    try {
      RestorePreSearchSelection(basic, suites, paths, session, document);
    } catch (const std::exception& e) {
      WriteLogLine(e.what());
      throw std::runtime_error("原生查找失败且恢复选区失败，请重新选择对象");
    }
    throw;
  }
}

void PrepareRestoreOrRestore(SPBasicSuite* basic, const JsonValue& request, const std::string& action,
                             const std::string& sessionId, JsonValue& data) {
  auto& sessions = TextSearchSessions();
  auto it = sessions.find(sessionId);
  // For prepareRestore a missing session is an ordinary answer, telling the caller to leave the
  // selection alone; for restore it is an error.
  if (it == sessions.end()) {
    RequireOrThrow(action != "restore", "查找选区记录已变化，请重新选择对象");
    Put(data, "clearSelection", MakeJsonBool(false));
    return;
  }
  SelectionSuites suites(basic);
  PathSuiteRef paths(basic);
  ThrowIfSdkError(SyncDocument(suites.document), "同步查找选区失败");
  const AIDocumentHandle document = CurrentDocument(suites);
  if (action == "prepareRestore") {
    // Text editing, or a selection other than the one the search left, means that the selection
    // has moved on. It is then kept, and the session, no longer of use, is dropped.
    const bool changed =
        IsEditingText(basic) ||
        !SelectionSnapshotsEqual(ListSnapshotLeafItems(suites, CaptureSelectionAnchors(suites, paths)),
                                 it->second.matchedSelection);
    if (changed) {
      sessions.erase(it);
      Put(data, "clearSelection", MakeJsonBool(false));
      return;
    }
    // A session whose objects have changed is removed before the error goes on, so a later request
    // cannot use its handles.
    try {
      VerifyPreSearchStructure(suites, it->second, document, CollectDocumentObjects(suites));
    } catch (...) {
      sessions.erase(it);
      throw;
    }
    // A second prepareRestore issues a new token, and the earlier one stops working.
    it->second.clearToken = NextClearToken();
    Put(data, "clearSelection", MakeJsonBool(true));
    Put(data, "clearToken", MakeJsonString(it->second.clearToken));
    return;
  }
  // The test for an empty stored token makes a restore without a prior prepareRestore fail even
  // when the request sends an empty string. A wrong token leaves the session in place.
  RequireOrThrow(!it->second.clearToken.empty() && HasMember(request, "clearToken") &&
                     RequireMember(request, "clearToken").kind == JsonKind::kString &&
                     RequireMember(request, "clearToken").text == it->second.clearToken,
                 "清空查找选区凭据无效");
  // Copied and erased before the restore is tried, so the token works once, even if a step below
  // throws. `it` is invalid after the erase.
  const TextSearchSession session = it->second;
  sessions.erase(it);
  // The caller must have cleared the selection by now; objects still selected would otherwise mix
  // with those the restore selects.
  RequireOrThrow(!IsEditingText(basic) && CaptureSelectionAnchors(suites, paths).empty(), "查找选区未能清空");
  RestorePreSearchSelection(basic, suites, paths, session, document);
  Put(data, "selectionRestored", MakeJsonBool(true));
}

}  // namespace

JsonValue RunTextSearch(SPBasicSuite* basic, const JsonValue& request) {
  RequireOrThrow(HasMember(request, "protocol") && RequireMember(request, "protocol").kind == JsonKind::kNumber &&
                     RequireMember(request, "protocol").number == 1,
                 "不支持的原生查找协议");
  const std::string action = AsJsonString(RequireMember(request, "action"));
  JsonValue data = MakeJsonObject();
  Put(data, "protocol", MakeJsonNumber(1));
  Put(data, "supported", MakeJsonBool(NativeHostReady()));
  Put(data, "backend", MakeJsonString("rur"));
  Put(data, "nativeFallback", MakeJsonNumber(0));
  // Answered before the readiness check, so a probe can report supported as false instead of
  // failing, and needs no session id.
  if (action == "probe") return data;
  RequireOrThrow(NativeHostReady(), "原生查找服务不可用");
  RequireOrThrow(action == "find" || action == "prepareRestore" || action == "restore" || action == "forget",
                 "原生查找操作无效");
  RequireOrThrow(HasMember(request, "sessionId") && RequireMember(request, "sessionId").kind == JsonKind::kString,
                 "查找会话无效");
  const std::string sessionId = RequireMember(request, "sessionId").text;
  RequireOrThrow(!sessionId.empty() && sessionId.size() <= kMaxSessionIdBytes, "查找会话无效");
  auto& sessions = TextSearchSessions();
  // Comes before the document is looked at, so a session can be dropped whichever document is
  // current. An unknown id is no error.
  if (action == "forget") {
    sessions.erase(sessionId);
    return data;
  }
  // Tracking comes before the id is read, as the id decides which sessions survive.
  TrackCurrentDocument();
  const std::string documentId = CurrentDocumentId();
  // Sessions of other documents go, as their art handles mean nothing in this one; this also frees
  // places under the session limit. After a switch of document, a request for an old session finds
  // none.
  for (auto it = sessions.begin(); it != sessions.end();)
    it = it->second.documentId != documentId ? sessions.erase(it) : std::next(it);
  if (action == "find") Find(basic, request, sessionId, data);
  else PrepareRestoreOrRestore(basic, request, action, sessionId, data);
  return data;
}

// Failures of the search are reported through `success` and `text` with kNoErr as the return
// value; an error code is returned just for a null message.
ASErr HandleTextSearch(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  success = false;
  if (message == nullptr) return kBadParameterCode;
  try {
    const std::string input = ReadScriptMessageInput(*message, kTextSearchJsonMaxBytes);
    const JsonValue request = JsonParser(input, kTextSearchJsonMaxBytes, kDefaultJsonMaxValues).Parse();
    JsonValue data = RunTextSearch(basic, request);
    JsonValue reply = MakeJsonObject();
    // `count` is present when a find ran to its end, so other actions get no msg. It is read here
    // because `data` is moved into the reply below.
    if (HasMember(data, "count")) {
      const auto count = static_cast<int64_t>(std::trunc(RequireMember(data, "count").number));
      Put(reply, "msg", MakeJsonString(count != 0 ? "查找到 " + std::to_string(count) + " 处" : "未找到匹配文本"));
    }
    Put(reply, "type", MakeJsonString("success"));
    Put(reply, "data", std::move(data));
    text = SerializeJson(reply);
    // Set last, so an exception while the reply is built or serialized still counts as a failure.
    success = true;
  } catch (const ATE::Exception& e) {
    // The engine's error code goes to the log, while the caller gets a fixed text.
    LogValue("text search ATE error", e.error);
    text = "原生文字引擎失败，请重新选择对象";
  } catch (const std::exception& e) {
    text = e.what();
    WriteLogLine(e.what());
  } catch (...) {
    text = "原生查找失败";
    WriteLogLine("text search unexpected failure");
  }
  return kNoErr;
}

}  // namespace pexa
