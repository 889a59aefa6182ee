// The host side's JSON reader: strict JSON text, nothing more.
#include <gtest/gtest.h>

#include "simhost/json.h"

namespace {
using simhost::Json;

TEST(HostJson, NumbersFollowTheJsonGrammar) {
  const struct {
    const char* text;
    double value;
  } valid[] = {{"0", 0}, {"-0.5", -0.5}, {"10", 10}, {"1e3", 1000}, {"1E+3", 1000}, {"25e-1", 2.5}, {"-0", -0.0}};
  for (const auto& c : valid) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Json::Parse(c.text).AsNumber(), c.value);
  }
  for (const char* text : {"01", "-01", ".5", "1.", "-", "+1", "1e", "1e+", "0x10", "1.5.2", "--1", "1e400", "[1,]"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Json::Parse(text), std::runtime_error);
  }
}

}  // namespace
