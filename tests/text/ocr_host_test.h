// The fixture of the OCR Text tests: documents of point-text frames as the panel makes them
// (a single space, named with the request's token), the requests the panel sends, and the ink
// bounds the host's own outlines of a frame have.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "simhost/document/bounds.h"
#include "simhost/text/fonts.h"
#include "simhost/text/text_outlines.h"
#include "tests/text/text_host_test.h"

namespace pexa_test {

struct OcrFrame {
  std::string name;  // empty: none
  std::string text = " ";
  bool selected = false;
  const char* type = "point";  // or "area"
};

// A document of the frames, one story each, in one layer, stacked 40 units apart.
inline std::string OcrDocument(const std::vector<OcrFrame>& frames) {
  std::string stories, art;
  for (size_t i = 0; i < frames.size(); ++i) {
    const OcrFrame& f = frames[i];
    const std::string sep = i ? "," : "";
    stories += sep + R"({"text":")" + f.text + R"("})";
    art += sep + R"({"kind":"text","story":)" + std::to_string(i) + (f.selected ? R"(,"selected":true)" : "") +
           (f.name.empty() ? "" : R"(,"name":")" + f.name + "\"");
    const std::string y = std::to_string(100 + 40 * i);
    if (std::string(f.type) == "area")
      art += R"(,"type":"area","closed":true,"segments":[{"p":[10,)" + y + R"(]},{"p":[200,)" + y +
             R"(]},{"p":[200,0]},{"p":[10,0]}]})";
    else
      art += R"(,"matrix":[1,0,0,1,20,)" + y + "]}";
  }
  return R"({"format":"pexa-document","version":1,"artboards":[{"name":"A","bounds":[0,800,600,0]}],)"
         R"("stories":[)" + stories + R"(],"layers":[{"name":"L","art":[)" + art + "]}]}";
}

// One style's members, as "prepare" carries them at the top and a batch item inside.
inline std::string OcrStyle(const std::string& text, const std::string& font, double size = 24, double scale = 100,
                            double tracking = 0) {
  char numbers[128];
  std::snprintf(numbers, sizeof numbers, R"("size":%.17g,"scale":%.17g,"tracking":%.17g)", size, scale, tracking);
  return R"("text":")" + text + R"(","font":")" + font + R"(",)" + numbers;
}

inline std::string OcrNumber(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", v);
  return text;
}

class OcrHostTest : public TextHostTest {
 protected:
  std::string Ocr(const std::string& request) { return Ask("OCR Text", request); }
  std::string Request(const std::string& token, const std::string& mode, const std::string& more = "") {
    return R"({"protocol":3,"token":")" + token + R"(","mode":")" + mode + "\"" + (more.empty() ? "" : "," + more) +
           "}";
  }
  // The bounds of the host's outlines of the frame named `name`, made in a copy of the
  // document, as the reply writes them.
  std::string OutlineBoundsText(const std::string& name) {
    std::unique_ptr<simhost::Document> copy = simhost::ReadDocumentJson(Written());
    std::vector<simhost::ArtId> found = copy->FindByName(name);
    EXPECT_EQ(found.size(), 1u) << name;
    if (found.size() != 1) return "";
    simhost::ArtId outline =
        simhost::OutlineText(*copy, found[0], simhost::Place::Above, found[0], simhost::MachineFonts());
    std::optional<simhost::Rect> r = simhost::ArtBounds(*copy, outline);
    EXPECT_TRUE(r.has_value());
    if (!r) return "";
    return "[" + OcrNumber(r->left) + "," + OcrNumber(r->top) + "," + OcrNumber(r->right) + "," +
           OcrNumber(r->bottom) + "]";
  }
  // The story of the frame named `name`.
  const simhost::Story& StoryOf(const std::string& name) {
    const simhost::Document& d = doc();
    std::vector<simhost::ArtId> found = d.FindByName(name);
    EXPECT_EQ(found.size(), 1u) << name;
    return *d.story(d.art(found.at(0))->text().story);
  }
};

inline std::string OcrFailure(const std::string& message) {
  return R"({"type":"error","msg":"RUR 文字处理失败：)" + message + R"("})";
}

}  // namespace pexa_test
