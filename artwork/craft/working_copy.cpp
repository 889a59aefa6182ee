#include "artwork/craft/working_copy.h"

#include <string>

#include "artwork/craft/craft_limits.h"
#include "artwork/craft/text_range_ref.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "core/text_engine/text_engine_suites.h"
#include "sdk/suites/ate_story.h"

namespace pexa {
namespace {

// A story reference from a text range, given back through the published "ATE Story Suite".
class StoryRef {
 public:
  explicit StoryRef(const TextRangeRef& range) {
    ThrowIfSdkError(HostCall(gTextEngineSuites.textRange, &ATETextRangeSuite::GetStory, range.Get(), &story_),
                    "读取文本链");
  }
  ~StoryRef() {
    // A destructor has no one to report to: the reference is given back once, whatever the engine answers.
    if (story_ != nullptr) (void)HostCall(Stories(), &ATEStorySuite::Release, story_);
  }
  StoryRef(const StoryRef&) = delete;
  StoryRef& operator=(const StoryRef&) = delete;

  bool SameAs(const StoryRef& other) const {
    ATEBool8 equal = 0;
    ThrowIfSdkError(HostCall(Stories(), &ATEStorySuite::IsEqual, story_, other.story_, &equal), "读取文本链");
    return equal != 0;
  }

 private:
  static const ATEStorySuite* Stories() { return static_cast<const ATEStorySuite*>(gTextEngineSuites.story); }
  ATEStoryRef story_ = nullptr;
};

void CollectPaths(const CraftSuites& suites, AIArtHandle art, int depth, std::vector<AIArtHandle>& paths) {
  RequireOrThrow(depth <= kMaxCraftNesting, "UV 复合路径副本过于复杂");
  int16_t type = 0;
  ThrowIfSdkError(HostCall(suites.Art(), &AIArtSuite::GetArtType, art, &type), "校验 UV 路径结构");
  if (type == kAIPathArt) {
    paths.push_back(art);
    RequireOrThrow(paths.size() <= kMaxSnapshotObjects, "UV 复合路径副本过于复杂");
    return;
  }
  for (AIArtHandle child : suites.ListChildArt(art)) CollectPaths(suites, child, depth + 1, paths);
}

}  // namespace

bool ThreadedTogether(CraftSuites& suites, AIArtHandle a, AIArtHandle b) {
  const TextRangeRef first = suites.ReadTextRange(a);
  const TextRangeRef second = suites.ReadTextRange(b);
  return StoryRef(first).SameAs(StoryRef(second));
}

std::unordered_set<AIArtHandle> SnapshotSourceSet(const ArtSnapshot& snapshot) {
  std::unordered_set<AIArtHandle> set;
  for (const ArtSnapshotItem& item : snapshot.items) set.insert(item.art);
  return set;
}

void ValidateWorkingCopy(CraftSuites& suites, AIArtHandle copy, int32_t itemIndex, const ArtSnapshot& snapshot,
                         const std::unordered_set<AIArtHandle>& sourceSet) {
  RequireOrThrow(copy != nullptr && sourceSet.count(copy) == 0, "铺底副本仍引用原稿对象");
  const ArtSnapshotItem& item = snapshot.items.at(static_cast<size_t>(itemIndex));
  suites.VerifyCopyGeometry(copy, item);
  if (item.IsContainer()) {
    const std::vector<AIArtHandle> children = suites.ListChildArt(copy);
    RequireOrThrow(children.size() == item.childIndices.size(), "铺底副本结构不一致");
    for (size_t i = 0; i < children.size(); ++i) {
      ValidateWorkingCopy(suites, children[i], item.childIndices[i], snapshot, sourceSet);
    }
  } else if (item.kind == kTextKind) {
    ArtSnapshotItem scratch;
    std::string text;
    suites.SnapshotTextFrame(copy, scratch, text);
    RequireOrThrow(text == item.textFingerprint, "铺底文字副本的内容或样式发生变化");
    RequireOrThrow(!ThreadedTogether(suites, copy, item.art), "铺底文字副本仍与原稿串接，已停止生成");
  }
}

std::vector<AIArtHandle> CollectCopyMemberPaths(const CraftSuites& suites, AIArtHandle art) {
  std::vector<AIArtHandle> paths;
  CollectPaths(suites, art, 0, paths);
  return paths;
}

}  // namespace pexa
