// Parameter tables: a baseline request that parses, and rows derived from it by setting members
// (a JSON text) or removing them, each naming the message its parse fails with ("" to pass).
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json_parser.h"
#include "core/json/json_value.h"
#include "tests/support/thrown_message.h"

namespace pexa_test {

struct ParamEdit {
  std::string key;
  std::optional<std::string> json;  // nullopt removes the member
};

struct ParamRow {
  std::vector<ParamEdit> edits;
  std::string message;
};

inline pexa::JsonValue ParseRequestText(std::string_view text) {
  return pexa::JsonParser(text, pexa::kCraftJsonMaxBytes, pexa::kCraftJsonMaxValues).Parse();
}

inline pexa::JsonValue DeriveRequest(pexa::JsonValue request, const std::vector<ParamEdit>& edits) {
  for (const ParamEdit& edit : edits) {
    if (edit.json) {
      request.members[edit.key] = ParseRequestText(*edit.json);
    } else {
      request.members.erase(edit.key);
    }
  }
  return request;
}

inline std::string DescribeEdits(const std::vector<ParamEdit>& edits) {
  std::string text;
  for (const ParamEdit& edit : edits) text += edit.key + "=" + edit.json.value_or("(removed)") + " ";
  return text.empty() ? "(baseline)" : text;
}

// Each row's request through `parse`: the message it throws, "" when it passes.
template <class Parse>
void ExpectParamRows(const pexa::JsonValue& baseline, const std::vector<ParamRow>& rows, Parse parse) {
  for (const ParamRow& row : rows) {
    SCOPED_TRACE(DescribeEdits(row.edits));
    const pexa::JsonValue request = DeriveRequest(baseline, row.edits);
    EXPECT_EQ(ThrownMessage([&] { parse(request); }), row.message);
  }
}

// A JSON string of `unit` repeated `count` times, then `tail`.
inline std::string JsonRepeat(std::string_view unit, int count, std::string_view tail = "") {
  std::string text = "\"";
  for (int i = 0; i < count; ++i) text += unit;
  return text.append(tail).append("\"");
}

}  // namespace pexa_test
