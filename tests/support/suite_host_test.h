// The fixture of the suite tests: a simulated host whose request log shows what the plug-in
// asked for, a fresh host (and empty log) per case of a table, and a check after every test and
// before every fresh host that everything acquired was given back.
#pragma once
#include <string>
#include <vector>

#include "tests/support/test_env.h"

namespace pexa_test {

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

class SuiteHostTest : public HostTest {
 protected:
  void TearDown() override { ExpectAllGivenBack(); }
  // No suite left acquired; fixtures that hold process-wide suite state add their own checks.
  virtual void ExpectAllGivenBack();

  SPBasicSuite* basic() { return host().Basic(); }
  const std::vector<std::string>& requests() { return host().Suites().RequestLog(); }
  // The table the host hands out for (name, version), asked for outside the request log.
  const void* HostTable(const char* name, int32_t version);
  // Checks the old host gave everything back, then starts a new one (with the fixture's plug-in,
  // if any) and an empty log.
  void FreshHost();
};

}  // namespace pexa_test
