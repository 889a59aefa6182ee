#include "core/json/json_writer.h"

#include <charconv>
#include <vector>

namespace pexa {
namespace {

void AppendQuoted(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t run = 0;  // start of the bytes not yet copied
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(bytes.data() + run, i - run);
    run = i + 1;
    if (c < 0x20) {
      const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
      out.append(escape, sizeof escape);
    } else {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    }
  }
  out.append(bytes.data() + run, bytes.size() - run);
  out.push_back('"');
}

// to_chars with a precision is printf's %.*g in the "C" locale, exactly rounded.
void AppendNumber(std::string& out, double x, int precision) {
  char local[64];
  std::vector<char> large;
  char* first = local;
  std::size_t room = sizeof local;
  // %g never needs more than its digits plus sign, point, leading zeros and exponent.
  if (precision > 32) {
    large.resize(static_cast<std::size_t>(precision) + 32);
    first = large.data();
    room = large.size();
  }
  auto result = std::to_chars(first, first + room, x, std::chars_format::general, precision);
  out.append(first, result.ptr);
}

void AppendValue(std::string& out, const JsonValue& v, int precision) {
  switch (v.kind) {
    case JsonKind::kNull:
      out += "null";
      return;
    case JsonKind::kBool:
      out += v.boolean ? "true" : "false";
      return;
    case JsonKind::kNumber:
      AppendNumber(out, v.number, precision);
      return;
    case JsonKind::kString:
      AppendQuoted(out, v.text);
      return;
    case JsonKind::kArray: {
      out.push_back('[');
      bool first = true;
      for (const JsonValue& item : v.items) {
        if (!first) out.push_back(',');
        first = false;
        AppendValue(out, item, precision);
      }
      out.push_back(']');
      return;
    }
    case JsonKind::kObject: {
      out.push_back('{');
      bool first = true;
      for (const auto& [key, member] : v.members) {
        if (!first) out.push_back(',');
        first = false;
        AppendQuoted(out, key);
        out.push_back(':');
        AppendValue(out, member, precision);
      }
      out.push_back('}');
      return;
    }
  }
}

}  // namespace

std::string SerializeJson(const JsonValue& v, int precision) {
  std::string out;
  AppendValue(out, v, precision);
  return out;
}

std::string QuoteJsonString(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 2);
  AppendQuoted(out, bytes);
  return out;
}

}  // namespace pexa
