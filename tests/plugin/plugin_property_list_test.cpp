// The property list the host reads before it loads the plug-in, and its Windows resource.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "resources/plugin_property_list.h"
#include "tests/support/test_env.h"

namespace {

// Turns hex text into bytes, two digits at a time, so "0100" gives 01 00. Each part needs an even
// number of digits, because the loop steps by two and finds the end only at a terminator on an
// even position.
std::vector<uint8_t> Bytes(std::initializer_list<const char*> parts) {
  std::vector<uint8_t> out;
  for (const char* part : parts)
    for (const char* c = part; *c; c += 2)
      out.push_back(static_cast<uint8_t>(std::stoi(std::string(c, 2), nullptr, 16)));
  return out;
}

const std::string kRcHeading = std::to_string(pexa::kPluginPropertyListResourceId) + " PIPL";

// The raw data of the property-list resource in PexaRur.rc: 0x...L is 32-bit, 0x... 16-bit, "..." bytes
// with \0 escapes; comments are skipped.
std::vector<uint8_t> RcResourceBytes(const std::string& rc) {
  // Searching from the heading skips any resource placed before it. The first "END" after that
  // closes the data, so the block must not contain those letters earlier, even in a comment.
  size_t begin = rc.find("BEGIN", rc.find(kRcHeading));
  size_t end = rc.find("END", begin);
  std::vector<uint8_t> out;
  for (size_t i = begin + 5; i < end;) {
    // Comments are tested first so that numbers or quotes inside them add no bytes.
    if (rc.compare(i, 2, "//") == 0) {
      i = rc.find('\n', i);
    } else if (rc.compare(i, 2, "0x") == 0) {
      size_t digits = i + 2;
      while (std::isxdigit(static_cast<unsigned char>(rc[digits]))) ++digits;
      uint32_t value = static_cast<uint32_t>(std::stoul(rc.substr(i + 2, digits - i - 2), nullptr, 16));
      int width = rc[digits] == 'L' ? 4 : 2;
      // The low byte goes first: 0x0001 becomes 01 00, and 0x00000004L becomes 04 00 00 00.
      for (int b = 0; b < width; ++b) out.push_back(static_cast<uint8_t>(value >> (8 * b)));
      i = digits + (width == 4 ? 1 : 0);
    } else if (rc[i] == '"') {
      for (++i; rc[i] != '"'; ++i) {
        if (rc[i] == '\\' && rc[i + 1] == '0') {
          out.push_back(0);
          // Steps over the backslash here and over the zero in the loop header, so the two
          // characters yield one byte.
          ++i;
        } else {
          out.push_back(static_cast<uint8_t>(rc[i]));
        }
      }
      // Moves past the closing quote, which would otherwise be read as the start of another
      // string.
      ++i;
    } else {
      ++i;
    }
  }
  return out;
}

TEST(PluginPropertyList, HoldsTheFourPropertiesInTheHostsLayout) {
  // Numbers are stored low byte first, and each length counts its padding: "PluginMain" has 10
  // characters plus two zeros, giving 0c, and "PexaRur" has 7 plus one, giving 08.
  const std::vector<uint8_t> expected = Bytes({
      "0100", "00000000", "04000000",                                          // 1, version 0, 4 properties
      "45424441", "646e696b", "00000000", "04000000", "41455053",              // ADBE kind 0 4 SPEA
      "45424441", "73727669", "00000000", "04000000", "02000000",              // ADBE ivrs 0 4 2
      "45424441", "36387877", "00000000", "0c000000", "506c7567696e4d61696e0000",  // ADBE wx86 "PluginMain"
      "45424441", "6d6e6970", "00000000", "08000000", "50657861527572" "00",   // ADBE pinm "PexaRur"
  });
  EXPECT_EQ(pexa::PluginPropertyListImage(), expected);
}

TEST(PluginPropertyList, TheWindowsResourceCarriesTheSameBytes) {
  std::string rc = pexa_test::ReadText(std::string(PEXA_SOURCE_DIR) + "/resources/PexaRur.rc");
  // Stops here if the heading is absent, since the parser relies on finding it.
  ASSERT_NE(rc.find(kRcHeading), std::string::npos);
  EXPECT_EQ(RcResourceBytes(rc), pexa::PluginPropertyListImage());
}

}  // namespace
