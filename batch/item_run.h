// What the items runs of Clone Batch and Transform Art share: their suites, and proving that the
// targets are the objects the panel meant (the selection or the tagged objects, as many as the
// items, each within 0.05 of its item's bounds).
#pragma once
#include <string>
#include <vector>

#include "batch/clone_items.h"
#include "core/raw_json/raw_json.h"
#include "core/suites/suite_holder.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_mask.h"
#include "sdk/suites/ai_matching_art.h"
#include "sdk/suites/ai_md_memory.h"
#include "sdk/suites/ai_transform_art.h"

namespace pexa {

// Art 19 (compatible holder), Matching Art 7, MdMemory 3, Transform Art 3, Mask 5, acquired in
// that order up to the first failure and given back in reverse.
class ItemRunSuites {
 public:
  explicit ItemRunSuites(const SPBasicSuite* basic) : basic_(basic) {}
  ~ItemRunSuites();
  ItemRunSuites(const ItemRunSuites&) = delete;
  ItemRunSuites& operator=(const ItemRunSuites&) = delete;

  // The first failure's code; maskFailed tells that it was the Mask suite's.
  ASErr Acquire(bool* maskFailed);

  const SPBasicSuite* Basic() const { return basic_; }
  const AIArtSuite* Art() const { return art_.As<AIArtSuite>(); }
  const AIMatchingArtSuite* Matching() const { return matching_; }
  const AIMdMemorySuite* Memory() const { return memory_; }
  const AITransformArtSuite* Transform() const { return transform_; }
  const AIMaskSuite* Mask() const { return mask_; }

 private:
  const SPBasicSuite* basic_;
  ArtSuiteHolder art_;
  const AIMatchingArtSuite* matching_ = nullptr;
  const AIMdMemorySuite* memory_ = nullptr;
  const AITransformArtSuite* transform_ = nullptr;
  const AIMaskSuite* mask_ = nullptr;
};

// The targets of the items, one per item bounds, proven. A host error is returned (text left as
// it is); a refusal sets `text` and answers 0 with `proven` false. `logName` begins the log lines
// ("clone batch", "transform art").
ASErr ProveItemTargets(const ItemRunSuites& suites, const char* logName, const std::string& payload,
                       const std::vector<const double*>& itemBounds, const std::vector<AIArtHandle>* preset,
                       std::vector<AIArtHandle>* targets, std::string& text, bool* proven);

// The matrix of an item transform about its pivot, built where bounds are read (y up) and handed
// over in the frame the Transform Art suite takes; 'PARM' for one that is not finite, which
// never reaches the host.
ASErr ItemMatrixForHost(const SPBasicSuite* basic, const ItemTransform& t, const double bounds[4], AIRealMatrix* out);

// The opening of an items run: a payload asking for the probe is answered with `probe()` (success);
// otherwise the items are the preset ones or those `parse` reads from the payload into `parsed`,
// and none of them ends the run with `noItemsText`. False when the run ends here.
template <class Item>
bool OpenItemRun(const std::string& payload, std::string (*probe)(), const std::vector<Item>* presetItems,
                 bool (*parse)(const std::string&, std::vector<Item>*), std::vector<Item>& parsed,
                 const char* noItemsText, const std::vector<Item>*& items, std::string& text, bool& success) {
  bool asked = false;
  if (ReadRawJsonBool(payload, "probe", &asked) && asked) {
    text = probe();
    success = true;
    return false;
  }
  if (presetItems == nullptr && !parse(payload, &parsed)) parsed.clear();
  items = presetItems != nullptr ? presetItems : &parsed;
  if (items->empty()) {
    text = noItemsText;
    return false;
  }
  return true;
}

// An array of four numbers at 8 significant digits: [left,top,right,bottom].
std::string BoundsText(const AIRealRect& r);

}  // namespace pexa
