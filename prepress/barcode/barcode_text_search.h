// The search for the one text frame whose art name is a barcode token, over every layer's art
// (hidden and locked included). It remembers every object it visited, so that a sublayer met
// both as a child of its parent layer's group and as a layer is walked once, and so that a
// duplicate can be told from the document's own objects. The copy reads its duplicate's name
// back the same way the search reads names.
//
// Throws "<stage> (SDK <code>)" for a failed host call, "条码文字查找范围过大" past 200000 objects
// or 60 levels, "条码文字标识重复" for a second frame with the token, and the child-list limit of
// CraftSuites::ListChildArt.
#pragma once
#include <cstddef>
#include <string>
#include <unordered_set>

#include "artwork/craft/craft_suites.h"

namespace pexa {

inline constexpr size_t kMaxBarcodeSearchObjects = 200000;

// The art's name as UTF-8; a failed host call throws "<stage> (SDK <code>)".
std::string ReadArtName(const AIArtSuite* art, AIArtHandle handle, const char* stage);

class BarcodeTextSearch {
 public:
  BarcodeTextSearch(const CraftSuites& suites, std::string token) : suites_(suites), token_(std::move(token)) {}

  // Every layer of the document, each from its own group.
  void SearchDocument();
  // One art and what it holds; callers start at depth 0.
  void FindBarcodeTextFrame(AIArtHandle art, int depth);

  // The frame carrying the token; null until found.
  AIArtHandle Found() const { return found_; }
  bool Visited(AIArtHandle art) const { return visited_.count(art) != 0; }

 private:
  const CraftSuites& suites_;
  std::string token_;
  std::unordered_set<AIArtHandle> visited_;
  AIArtHandle found_ = nullptr;
};

}  // namespace pexa
