// The suites Find Text and Replace Text both hold: Art and Document through their compatible
// holders, and the text engine's. The owner gives each back at its own place in its reverse order.
#pragma once
#include "core/suites/suite_holder.h"
#include "core/text_engine/text_engine_suites.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_document.h"

namespace pexa {

class SearchHolds {
 public:
  explicit SearchHolds(const SPBasicSuite* basic) : basic_(basic) {}
  SearchHolds(const SearchHolds&) = delete;
  SearchHolds& operator=(const SearchHolds&) = delete;

  ASErr AcquireArt(const AIArtSuite** art) {
    if (ASErr e = AcquireHeldSuite(basic_, kAIArtSuite, kAIArtSuiteVersion19, &artHolder_)) return e;
    art_ = true;
    *art = static_cast<const AIArtSuite*>(artHolder_.Get());
    return kNoErr;
  }
  ASErr AcquireDocument(const AIDocumentSuite** document) {
    if (ASErr e = AcquireHeldSuite(basic_, kAIDocumentSuite, kAIDocumentSuiteVersion, &documentHolder_)) return e;
    document_ = true;
    *document = static_cast<const AIDocumentSuite*>(documentHolder_.Get());
    return kNoErr;
  }
  ASErr AcquireEngine() {
    if (ASErr e = AcquireTextEngineSuites(basic_)) return e;
    engine_ = true;
    return kNoErr;
  }

  // Each once, from the owner's destructor; harmless for what was never acquired.
  void ReleaseEngine() {
    if (engine_) ReleaseTextEngineSuites(basic_);
  }
  void ReleaseDocument() {
    if (document_) ReleaseHeldSuite(basic_, kAIDocumentSuite, kAIDocumentSuiteVersion, &documentHolder_);
  }
  void ReleaseArt() {
    if (art_) ReleaseHeldSuite(basic_, kAIArtSuite, kAIArtSuiteVersion19, &artHolder_);
  }

  const SPBasicSuite* Basic() const { return basic_; }

 private:
  const SPBasicSuite* basic_;
  ArtSuiteHolder artHolder_;
  DocumentSuiteHolder documentHolder_;
  bool art_ = false;
  bool document_ = false;
  bool engine_ = false;
};

}  // namespace pexa
