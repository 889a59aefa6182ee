#include "resources/plugin_property_list.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace pexa {
namespace {
constexpr uint32_t FourCharCode(const char (&code)[5]) {
  return (uint32_t{static_cast<unsigned char>(code[0])} << 24) | (uint32_t{static_cast<unsigned char>(code[1])} << 16) |
         (uint32_t{static_cast<unsigned char>(code[2])} << 8) | uint32_t{static_cast<unsigned char>(code[3])};
}

class Image {
 public:
  void U16(uint16_t v) {
    for (int i = 0; i < 2; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  // One property; `data` is padded with zero bytes to a multiple of four, and the length field
  // gives the padded length, so that the next property starts aligned.
  void Property(const char (&key)[5], std::string_view data) {
    const size_t padded = (data.size() + 3) / 4 * 4;
    U32(FourCharCode("ADBE"));
    U32(FourCharCode(key));
    U32(0);
    U32(static_cast<uint32_t>(padded));
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    bytes_.resize(bytes_.size() + padded - data.size(), 0);
  }
  void PropertyCode(const char (&key)[5], const char (&code)[5]) { PropertyU32(key, FourCharCode(code)); }
  void PropertyU32(const char (&key)[5], uint32_t value) {
    char data[4];
    for (int i = 0; i < 4; ++i) data[i] = static_cast<char>(value >> (8 * i));
    Property(key, std::string_view(data, 4));
  }
  // A C string: its terminating NUL belongs to the data.
  void PropertyText(const char (&key)[5], const char* text) {
    Property(key, std::string_view(text, std::strlen(text) + 1));
  }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};
}  // namespace

std::vector<uint8_t> PluginPropertyListImage() {
  Image image;
  image.U16(1);
  image.U32(0);  // version
  image.U32(4);  // properties
  image.PropertyCode("kind", "SPEA");
  image.PropertyU32("ivrs", 2);
  image.PropertyText("wx86", "PluginMain");
  image.PropertyText("pinm", "PexaRur");
  return image.Take();
}

}  // namespace pexa
