// The pieces of the quick clone and transform run that deal with the document as a whole: its
// suites, the selection read as a list of targets (a selected sublayer as its fully selected
// contents), a selection applied and proven, and the quick reply.
//
// Everything here throws its message on failure (SuiteUnavailable for the document suite).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "batch/quick_settings.h"
#include "core/suites/suite_holder.h"
#include "core/suites/suite_ref.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_layer.h"
#include "sdk/suites/ai_matching_art.h"
#include "sdk/suites/ai_md_memory.h"

namespace pexa {

class QuickBatchContext {
 public:
  explicit QuickBatchContext(const SPBasicSuite* basic) : basic_(basic), documents_(basic) {}
  ~QuickBatchContext();
  QuickBatchContext(const QuickBatchContext&) = delete;
  QuickBatchContext& operator=(const QuickBatchContext&) = delete;

  // Art 19, Matching Art 7, MdMemory 3 and Layer 13, in that order.
  void AcquireSuites();

  const SPBasicSuite* Basic() const { return basic_; }
  const AIArtSuite* Art() const { return art_.As<AIArtSuite>(); }
  const AIMatchingArtSuite* Matching() const { return matching_; }
  const AIMdMemorySuite* Memory() const { return memory_; }
  const AILayerSuite* Layer() const { return layer_; }
  const DocumentSuiteRef& Documents() const { return documents_; }

 private:
  const SPBasicSuite* basic_;
  ArtSuiteHolder art_;
  const AIMatchingArtSuite* matching_ = nullptr;
  const AIMdMemorySuite* memory_ = nullptr;
  const AILayerSuite* layer_ = nullptr;
  DocumentSuiteRef documents_;
};

std::vector<AIArtHandle> ReadQuickSelection(const QuickBatchContext& context);
void CollectLayerGroupObjects(const QuickBatchContext& context, AIArtHandle art, std::vector<AIArtHandle>* list);

// Deselects everything, selects each object with what is editable inside it, and reads the
// selection back: "选区数量不一致" or "选区对象不一致" when the host did not select as asked.
void ApplyQuickSelection(const QuickBatchContext& context, const std::vector<AIArtHandle>& objects);

std::string MakeQuickResult(const QuickCloneSettings& settings, uint64_t sourceCount, uint32_t startTick,
                            const std::string& selectionError);

}  // namespace pexa
