// The failure of an OCR batch whose font the host does not have exactly: what() is
// "Requested OCR font is unavailable: " and the font; the batch's token goes with it so the
// reply can name the request.
#pragma once
#include <stdexcept>
#include <string>

namespace pexa_ocr_text {

class FontUnavailable : public std::runtime_error {
 public:
  FontUnavailable(std::string font, std::string token)
      : std::runtime_error("Requested OCR font is unavailable: " + font),
        font_(std::move(font)),
        token_(std::move(token)) {}

  const std::string& font() const { return font_; }
  const std::string& token() const { return token_; }

 private:
  std::string font_;
  std::string token_;
};

}  // namespace pexa_ocr_text
