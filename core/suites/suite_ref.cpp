/*
 * Finds the first version in a list that the host supplies with a table, and records it in a
 * reference whose destructor gives it back. Each derived constructor only chooses a suite name and
 * its versions, newest first; AcquireSuiteRef does the work and reports failure by throwing.
 */
#include "core/suites/suite_ref.h"

#include <string>

#include "core/suites/suite_acquire.h"
#include "sdk/suites/ai_annotator_drawer.h"
#include "sdk/suites/ai_document.h"
#include "sdk/suites/ai_document_list.h"
#include "sdk/suites/ai_document_view.h"
#include "sdk/suites/ai_path.h"
#include "sdk/suites/ai_path_style.h"
#include "sdk/suites/ai_undo.h"

namespace pexa {

using pexa_selection_sdk::SuiteUnavailable;

SuiteRef::~SuiteRef() {
  // Also runs when a derived constructor throws, because the base is already built by then; the
  // null table makes it do nothing.
  if (table_ != nullptr) GiveBackSuite(basic_, name_, version_);
}

void AcquireSuiteRef(SuiteRef& ref, const SPBasicSuite* basic, const char* name,
                     std::initializer_list<int32_t> versions) {
  // The name pointer is stored, not its text, so it must outlive the reference. Existing fields
  // are overwritten without a release.
  ref.basic_ = basic;
  ref.name_ = name;
  ref.table_ = nullptr;
  ref.version_ = 0;
  if (!BasicSuiteComplete(basic) || name == nullptr)
    throw SuiteUnavailable(kBadParameterCode, "Invalid SDK suite provider");

  // This is the code thrown if the version list is empty.
  ASErr last = kBadParameterCode;
  std::string tried;
  for (int32_t version : versions) {
    const void* table = nullptr;
    ASErr code = HostCall(basic, &SPBasicSuite::AcquireSuite, name, version, &table);
    if (code == kNoErr && table != nullptr) {
      ref.table_ = table;
      ref.version_ = version;
      return;
    }
    if (code == kNoErr) {
      GiveBackSuite(basic, name, version);
      // Replacing the 0 keeps the exception from carrying a success code, and it also stops the
      // walk, since only a not-found answer continues.
      code = kBadParameterCode;
    }
    last = code;
    tried += " v" + std::to_string(version) + "=" + std::to_string(code);
    if (table == nullptr) tried += "(null)";
    if (code != kSuiteNotFoundCode) break;
  }
  throw SuiteUnavailable(last, "Selection interface unavailable: " + std::string(name) + tried);
}

ArtSuiteRef::ArtSuiteRef(const SPBasicSuite* basic) {
  AcquireSuiteRef(*this, basic, kAIArtSuite, {21, 20, 19});
  // Set after the walk has succeeded, so art is non-null in every constructed object.
  art = static_cast<const AIArtSuite*>(Table());
}

DocumentSuiteRef::DocumentSuiteRef(const SPBasicSuite* basic) {
  AcquireSuiteRef(*this, basic, kAIDocumentSuite, {21, 20, 19, 16});
}

DocumentListSuiteRef::DocumentListSuiteRef(const SPBasicSuite* basic) {
  AcquireSuiteRef(*this, basic, kAIDocumentListSuite, {12, 11, 10});
}

AnnotatorDrawerSuiteRef::AnnotatorDrawerSuiteRef(const SPBasicSuite* basic) {
  AcquireSuiteRef(*this, basic, kAIAnnotatorDrawerSuite, {9, 8, 7, 6, 5});
}

PathStyleSuiteRef::PathStyleSuiteRef(const SPBasicSuite* basic) {
  AcquireSuiteRef(*this, basic, kAIPathStyleSuite, {14, 13});
}

PathSuiteRef::PathSuiteRef(const SPBasicSuite* basic) { AcquireSuiteRef(*this, basic, kAIPathSuite, {13, 12}); }

UndoSuiteRef::UndoSuiteRef(const SPBasicSuite* basic) { AcquireSuiteRef(*this, basic, kAIUndoSuite, {12, 10, 9, 8}); }

DocumentViewSuiteRef::DocumentViewSuiteRef(const SPBasicSuite* basic) {
  AcquireSuiteRef(*this, basic, kAIDocumentViewSuite, {16, 15, 14, 13});
}

}  // namespace pexa
