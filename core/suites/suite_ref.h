// Version-walking suite references: the newest listed version the host has, its own table, not
// adapted (calls pick their positions by the version obtained). A reference is acquired by its
// constructor or throws SuiteUnavailable, and released by its destructor.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "core/suites/suite_unavailable.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_art.h"

namespace pexa {

class SuiteRef {
 public:
  SuiteRef() = default;
  ~SuiteRef();
  SuiteRef(const SuiteRef&) = delete;
  SuiteRef& operator=(const SuiteRef&) = delete;

  const SPBasicSuite* Basic() const { return basic_; }
  const char* Name() const { return name_; }
  const void* Table() const { return table_; }
  // The table read as its header's struct. A newer version keeps the struct's positions only up
  // to the first one its header says it inserts; a function past it is called by position.
  template <class Suite>
  const Suite* As() const {
    return static_cast<const Suite*>(table_);
  }
  int32_t Version() const { return version_; }

 private:
  friend void AcquireSuiteRef(SuiteRef& ref, const SPBasicSuite* basic, const char* name,
                              std::initializer_list<int32_t> versions);
  const SPBasicSuite* basic_ = nullptr;
  const char* name_ = nullptr;
  const void* table_ = nullptr;
  int32_t version_ = 0;
};

// Tries `versions` in order, going on only while the host answers 'S!Fd'. Throws SuiteUnavailable
// ("Selection interface unavailable: NAME vN=CODE(null)...") with the last code.
void AcquireSuiteRef(SuiteRef& ref, const SPBasicSuite* basic, const char* name,
                     std::initializer_list<int32_t> versions);

class ArtSuiteRef : public SuiteRef {
 public:
  explicit ArtSuiteRef(const SPBasicSuite* basic);
  const AIArtSuite* art = nullptr;
};

#define PEXA_SUITE_REF(Type)                  \
  class Type : public SuiteRef {              \
   public:                                    \
    explicit Type(const SPBasicSuite* basic); \
  };
PEXA_SUITE_REF(DocumentSuiteRef)
PEXA_SUITE_REF(DocumentListSuiteRef)
PEXA_SUITE_REF(AnnotatorDrawerSuiteRef)
PEXA_SUITE_REF(PathStyleSuiteRef)
PEXA_SUITE_REF(PathSuiteRef)
PEXA_SUITE_REF(UndoSuiteRef)
PEXA_SUITE_REF(DocumentViewSuiteRef)
#undef PEXA_SUITE_REF

}  // namespace pexa
