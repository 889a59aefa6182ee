// Menu labels reach Win32 popup menus as UTF-16 with every '&' doubled, so that none marks a key.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "host_services/window_text.h"

namespace pexa {
namespace {

TEST(MenuLabelText, DoublesEveryAmpersandAndConvertsUtf8) {
  struct Row {
    const char* label;
    std::u16string expected;
  };
  const Row rows[] = {
      {"Save & Close", u"Save && Close"},
      {"Plain", u"Plain"},
      {"&&", u"&&&&"},
      {"佩克 & 𝄞", u"佩克 && 𝄞"},
      {"", u""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(row.expected, MenuLabelText(row.label));
  }
}

TEST(MenuLabelText, BytesThatAreNotUtf8AreRefused) {
  for (const std::string& bad : {std::string("\x80"), std::string("ab\xE4\xBD"), std::string("\xED\xA0\x80")}) {
    SCOPED_TRACE(bad);
    try {
      MenuLabelText(bad);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ("Invalid UI text", e.what());
    }
  }
  EXPECT_EQ(std::u16string(u"a\0b", 3), Utf8ToUiText(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace pexa
