#include "prepress/barcode/barcode_text.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "artwork/art/layer_chain.h"
#include "artwork/craft/craft_suites.h"
#include "artwork/craft/text_range_ref.h"
#include "artwork/masks/opacity_masks.h"
#include "core/errors.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "core/text_engine/text_engine_suites.h"
#include "prepress/barcode/barcode_text_search.h"
#include "prepress/barcode/barcode_token.h"
#include "sdk/suites/ate_story.h"
#include "sdk/suites/ate_text_range.h"

namespace pexa {
namespace {

constexpr char kCleanupFailedText[] = "；文字副本清理失败，请检查画布";

// A story reference from the text engine, given back when it goes.
class StoryRef {
 public:
  StoryRef() = default;
  ~StoryRef() {
    // A destructor has no one to report to: the reference is given back once, whatever the engine answers.
    if (story_ != nullptr) (void)HostCall(gTextEngineSuites.story, &ATEStorySuite::Release, story_);
  }
  StoryRef(const StoryRef&) = delete;
  StoryRef& operator=(const StoryRef&) = delete;
  ATEStoryRef* Out() { return &story_; }
  ATEStoryRef Get() const { return story_; }

 private:
  ATEStoryRef story_ = nullptr;
};

void ReadStory(CraftSuites& suites, AIArtHandle frame, StoryRef& story) {
  TextRangeRef range = suites.ReadTextRange(frame);
  ThrowIfSdkError(HostCall(gTextEngineSuites.textRange, &ATETextRangeSuite::GetStory, range.Get(), story.Out()),
                  "读取条码文字串接");
  RequireOrThrow(story.Get() != nullptr, "文字范围无效");
}

// Whether the two frames show one story: a duplicate still threaded to its source does.
bool ShareStory(CraftSuites& suites, AIArtHandle frame, AIArtHandle duplicate) {
  StoryRef a;
  StoryRef b;
  ReadStory(suites, frame, a);
  ReadStory(suites, duplicate, b);
  ATEBool8 equal = 0;
  ThrowIfSdkError(HostCall(gTextEngineSuites.story, &ATEStorySuite::IsEqual, a.Get(), b.Get(), &equal),
                  "读取条码文字串接");
  return equal != 0;
}

std::string Fingerprint(CraftSuites& suites, AIArtHandle frame) {
  ArtSnapshotItem item;
  std::string fingerprint;
  suites.SnapshotTextFrame(frame, item, fingerprint);
  return fingerprint;
}

struct MarkedFrame {
  AIArtHandle frame = nullptr;
  AIArtHandle container = nullptr;
  std::string fingerprint;
};

struct SavedSelection {
  std::vector<WorkflowSelectionItem> items;
  AILayerHandle layer = nullptr;
};

// Everything from the duplicate on; `duplicate` is set as soon as the host hands one out, so
// that the caller's clean-up finds it when this throws.
void MakeCopy(CraftSuites& suites, const BarcodeTextSearch& search, const MarkedFrame& marked,
              const std::string& copyName, const SavedSelection& saved, AIArtHandle& duplicate) {
  const AIArtSuite* art = suites.Art();
  const AIArtHandle frame = marked.frame;
  const ASErr code = HostCall(art, &AIArtSuite::DuplicateArt, frame, kPlaceInsideOnTop, marked.container, &duplicate);
  RequireOrThrow(duplicate == nullptr || (duplicate != frame && !search.Visited(duplicate)), "文字复制返回了原稿对象");
  ThrowIfSdkError(code, "原生复制条码文字");
  RequireOrThrow(duplicate != nullptr, "条码文字副本为空");

  int32_t kept = 0, copied = 0, shared = 0, failed = 0;
  ThrowIfSdkError(CopyOpacityMasksToDuplicate(art, suites.Mask(), frame, duplicate, &kept, &copied, &shared, &failed),
                  "保护条码文字蒙版副本");
  RequireOrThrow(!ShareStory(suites, frame, duplicate), "条码文字副本仍与原稿串接");
  RequireOrThrow(Fingerprint(suites, duplicate) == marked.fingerprint, "条码文字副本格式不一致");

  HostString name(copyName);
  ThrowIfSdkError(HostCall(art, &AIArtSuite::SetArtName, duplicate, name.get()), "标记条码文字副本");
  RequireOrThrow(ReadArtName(art, duplicate, "标记条码文字副本") == copyName, "条码文字副本命名校验失败");

  suites.RestoreWorkflowSelection(saved.items, saved.layer);
  RequireOrThrow(Fingerprint(suites, frame) == marked.fingerprint, "条码原文字发生变化");
}

}  // namespace

JsonValue RunBarcodeText(SPBasicSuite* basic, const JsonValue& request) {
  RequireOrThrow(AsJsonString(RequireMember(request, "action")) == "copy", "未知的条码文字操作");
  const std::string token = AsJsonString(RequireMember(request, "token"));
  RequireOrThrow(IsBarcodeToken(token), "条码文字标识无效");

  CraftSuites suites(basic);
  suites.RequireCurrentDocument();
  const AIArtSuite* art = suites.Art();
  RequireOrThrow(art->DuplicateArt != nullptr && art->DisposeArt != nullptr && art->GetArtName != nullptr &&
                     art->SetArtName != nullptr,
                 "条码文字复制接口不完整");

  SavedSelection saved;
  saved.items = suites.SaveWorkflowSelection();
  const AILayerSuite* layers = suites.Layer();
  ThrowIfSdkError(HostCall(layers, &AILayerSuite::GetCurrentLayer, &saved.layer), "保存条码活动图层");

  BarcodeTextSearch search(suites, token);
  search.SearchDocument();
  const AIArtHandle frame = search.Found();
  RequireOrThrow(frame != nullptr, "条码原文字已改变，请重新识别");

  AILayerHandle layer = nullptr;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::GetLayerOfArt, frame, &layer), "读取条码图层");
  RequireVisibleUnlockedLayers(layers, layer);
  for (AIArtHandle at = frame; at != nullptr;) {
    int32_t attributes = 0;
    ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtUserAttr, at, kArtLocked | kArtHidden, &attributes),
                    "核对条码可编辑性");
    RequireOrThrow((attributes & (kArtLocked | kArtHidden)) == 0, "条码文字或父级已锁定或隐藏");
    AIArtHandle parent = nullptr;
    ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtParent, at, &parent), "核对条码父级");
    at = parent;
  }

  MarkedFrame marked;
  marked.frame = frame;
  marked.fingerprint = Fingerprint(suites, frame);
  ThrowIfSdkError(HostCall(art, &AIArtSuite::GetArtParent, frame, &marked.container), "读取条码文字容器");
  RequireOrThrow(marked.container != nullptr, "条码文字容器无效");
  const std::string copyName = token + kBarcodeCopySuffix;

  AIArtHandle duplicate = nullptr;
  try {
    MakeCopy(suites, search, marked, copyName, saved, duplicate);
  } catch (const std::exception& failure) {
    std::string message = failure.what();
    if (duplicate != nullptr && duplicate != frame && !search.Visited(duplicate) &&
        HostCall(art, &AIArtSuite::DisposeArt, duplicate) != kNoErr) {
      message += kCleanupFailedText;
    }
    try {
      suites.RestoreWorkflowSelection(saved.items, saved.layer);
    } catch (const std::exception& restore) {
      message += "；";
      message += restore.what();
    }
    throw std::runtime_error(message);
  }

  JsonValue result = MakeJsonObject();
  result.members["copyName"] = MakeJsonString(copyName);
  return result;
}

}  // namespace pexa
