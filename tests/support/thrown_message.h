// The message of the runtime error `f` throws, or "" when it throws none.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>

namespace pexa_test {

inline std::string ThrownMessage(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

}  // namespace pexa_test
