// The current document's art boards through "AI Artboard Suite", as the host SDK's helper class
// gives them: a list owned for its lifetime, its count, and each art board's rectangle. Calls
// answer the host's code and throw nothing.
#pragma once
#include <cstdint>

#include "core/suites/host_call.h"
#include "sdk/suites/ai_artboard.h"

namespace ai {

class ArtboardList {
 public:
  explicit ArtboardList(const AIArtboardSuite* suite) : suite_(suite) {
    if (pexa::HostCall(suite_, &AIArtboardSuite::GetArtboardList, &list_) != kNoErr) list_ = nullptr;
  }
  ~ArtboardList() {
    if (list_ != nullptr) (void)pexa::HostCall(suite_, &AIArtboardSuite::ReleaseArtboardList, list_);
  }
  ArtboardList(const ArtboardList&) = delete;
  ArtboardList& operator=(const ArtboardList&) = delete;

  bool IsValid() const { return list_ != nullptr; }
  ASErr GetCount(int32_t* count) const { return pexa::HostCall(suite_, &AIArtboardSuite::GetCount, list_, count); }
  // Art board `index`'s rectangle, through a properties record made and given back here.
  ASErr GetPosition(int32_t index, AIRealRect* rect) const {
    AIArtboardPropertiesRef properties = nullptr;
    if (ASErr e = pexa::HostCall(suite_, &AIArtboardSuite::Init, &properties)) return e;
    ASErr e = pexa::HostCall(suite_, &AIArtboardSuite::GetArtboardProperties, list_, index, properties);
    if (e == kNoErr) e = pexa::HostCall(suite_, &AIArtboardSuite::GetPosition, properties, rect);
    const ASErr disposed = pexa::HostCall(suite_, &AIArtboardSuite::Dispose, properties);
    return e != kNoErr ? e : disposed;
  }

 private:
  const AIArtboardSuite* suite_;
  AIArtboardListRef list_ = nullptr;
};

}  // namespace ai
