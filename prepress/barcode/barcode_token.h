// The token that marks a barcode's human-readable text frame: the art name the panel gives it.
// Nothing here throws.
#pragma once
#include <cstddef>
#include <string_view>

namespace pexa {

inline constexpr char kBarcodeTokenPrefix[] = "__pexapro_barcode_text_";
inline constexpr char kBarcodeTokenAlphabet[] = "_abcdefghijklmnopqrstuvwxyz0123456789";
inline constexpr size_t kMaxBarcodeTokenBytes = 119;
// What the duplicate's name adds to the token.
inline constexpr char kBarcodeCopySuffix[] = "_copy";

// The prefix followed by at most 96 bytes of the alphabet.
inline bool IsBarcodeToken(std::string_view token) {
  return token.size() <= kMaxBarcodeTokenBytes && token.starts_with(kBarcodeTokenPrefix) &&
         token.find_first_not_of(kBarcodeTokenAlphabet) == std::string_view::npos;
}

}  // namespace pexa
