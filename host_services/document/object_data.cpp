#include "host_services/document/object_data.h"

#include <string>

#include "artwork/art/art_dictionary.h"
#include "core/errors.h"
#include "core/json/json_parser.h"
#include "core/json/json_request.h"
#include "core/json/json_writer.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "host_services/native_host_state.h"
#include "host_services/document/object_references.h"
#include "host_services/services.h"
#include "sdk/suites/ai_document.h"
#include "sdk/suites/ai_undo.h"

namespace pexa {
namespace {
constexpr char kKeyPrefix[] = "com.pexaworks.data.";

void NameUndoEntry(const SPBasicSuite* basic) {
  ScopedUndoSuite undo(basic, kAIUndoSuite, kAIUndoSuiteVersion8);
  HostString undoText("修改佩克对象数据");
  HostString redoText("重做修改佩克对象数据");
  ThrowIfSdkError(HostCall(undo.As<AIUndoSuite>(), &AIUndoSuite::SetUndoText, undoText.get(), redoText.get()),
                  "Name object data undo");
}

void MarkDocumentModified(const SPBasicSuite* basic) {
  ScopedDocumentSuite documents(basic, kAIDocumentSuite, kAIDocumentSuiteVersion16);
  ThrowIfSdkError(HostCall(documents.As<AIDocumentSuite>(), &AIDocumentSuite::SetDocumentModified, true),
                  "Mark object data document modified");
}

// Puts the entry found before a failed write back; a failure here must not hide the first one.
void RestoreEntry(ArtDictionary& dictionary, const std::string& key, const std::string& old) noexcept {
  try {
    if (old.empty()) {
      dictionary.Remove(key);
    } else {
      dictionary.WriteString(key, old);
    }
  } catch (...) {
  }
}

JsonValue ParseStoredEntry(const std::string& text) {
  if (text.empty()) return JsonValue();
  return JsonParser(text, kDefaultJsonMaxBytes, kDefaultJsonMaxValues).Parse();
}
}  // namespace

JsonValue HandleObjectData(const JsonValue& request) {
  RequireOnlyKeys(request, "action|reference|documentId|revision|namespace|data");
  const std::string action = AsJsonString(RequireMember(request, "action"));
  const std::string name = RequireIdentifier(RequireMember(request, "namespace"));
  const bool write = action == "write";
  const bool changes = write || action == "remove";
  RequireOrThrow(changes || action == "read", "Unknown object data action");

  AIArtHandle art = ResolveObjectReference(request);
  const std::string key = kKeyPrefix + name;
  const SPBasicSuite* basic = NativeHost().basic;
  if (changes) {
    RequireObjectEditable(art);
    NameUndoEntry(basic);
  }
  std::string text;
  if (write) {
    const JsonValue& data = RequireMember(request, "data");
    RequireOrThrow(data.kind == JsonKind::kObject, "Object data must be an object");
    text = SerializeJson(data, 12);
    RequireOrThrow(text.size() <= kMaxObjectDataBytes, "Object data exceeds 16 KiB");
  }

  JsonValue stored;
  {
    ScopedArtSuite artSuite(basic, kAIArtSuite, kAIArtSuiteVersion19);
    ArtDictionary dictionary(basic, artSuite.As<AIArtSuite>(), art, write);
    const std::string old = dictionary.ReadString(key);
    if (write) {
      try {
        dictionary.WriteString(key, text);
      } catch (...) {
        RestoreEntry(dictionary, key, old);
        throw;
      }
    } else if (changes) {
      dictionary.Remove(key);
    }
    stored = ParseStoredEntry(dictionary.ReadString(key));
  }

  if (changes) {
    BumpContextRevision();
    ScheduleNativeHostDispatch();
    MarkDocumentModified(basic);
  }
  JsonValue reply = DescribeObjectInContext(art);
  reply.members["namespace"] = MakeJsonString(name);
  reply.members["data"] = std::move(stored);
  return reply;
}

}  // namespace pexa
