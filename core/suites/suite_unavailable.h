// The failure of a version-walking suite reference: the host's code and the versions tried.
#pragma once
#include <stdexcept>
#include <string>

#include "sdk/sp_basic.h"

namespace pexa_selection_sdk {

class SuiteUnavailable : public std::runtime_error {
 public:
  SuiteUnavailable(ASErr code, const std::string& message) : std::runtime_error(message), code_(code) {}
  ASErr code() const { return code_; }

 private:
  ASErr code_;
};

}  // namespace pexa_selection_sdk
