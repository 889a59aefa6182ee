// A hit reference of the Hit Test suite, given back to the host on every path.
#pragma once
#include "core/suites/host_call.h"
#include "sdk/suites/ai_hit_test.h"

namespace pexa {

class HitReference {
 public:
  explicit HitReference(const AIHitTestSuite* suite) : suite_(suite) {}
  ~HitReference() {
    if (hit != nullptr) (void)HostCall(suite_, &AIHitTestSuite::ReleaseHit, hit);  // nothing to do if refused
  }
  HitReference(const HitReference&) = delete;
  HitReference& operator=(const HitReference&) = delete;
  AIHitRef hit = nullptr;

 private:
  const AIHitTestSuite* suite_;
};

}  // namespace pexa
