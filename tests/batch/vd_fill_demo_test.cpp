// The demo's variable-data steps through pexa-host: three cards, each with its name, its EAN-13
// drawn in the placeholder's spot colour and its QR code, every code readable on the page.
#define ZX_USE_UTF8
#include <ReadBarcode.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "simhost/io/document_json.h"
#include "simhost/render/renderer.h"
#include "tests/support/test_env.h"

namespace {

TEST(VdFillDemo, ThreeCardsGetTheirNamesAndBarcodes) {
  pexa_test::TestFolder folder;
  const std::filesystem::path source = PEXA_SOURCE_DIR, out = folder.path() / "out";
  const std::string command = std::string(PEXA_HOST_PATH) + " --doc " +
                              (source / "examples/text3-document.json").string() + " --steps " +
                              (source / "examples/text3-steps.jsonl").string() + " --out " + out.string() +
                              " --plugin " + PEXA_PLUGIN_PATH + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string replies = pexa_test::ReadText(out / "replies.jsonl");
  const size_t duration = replies.find("durationMs\\\":");
  ASSERT_NE(duration, std::string::npos);
  replies.replace(duration, replies.find('}', duration) - duration, "durationMs\\\":D");
  EXPECT_EQ(replies,
            R"({"selector":"VD Fill Batch","code":0,"reply":"{\"type\":\"success\",\"msg\":\"ok\",\"data\":{\"probe\":true,\"version\":25}}"})"
            "\n"
            R"({"selector":"VD Fill Batch","code":0,"reply":"{\"type\":\"success\",\"msg\":\"ok\",\"data\":{\"rows\":3,\"duplicated\":8,\"textFilled\":3,\"placeholders\":{},\"barcodesDrawn\":[\"0:1\",\"0:2\",\"1:1\",\"1:2\",\"2:1\",\"2:2\"],\"durationMs\":D}}"})"
            "\n");
  std::unique_ptr<simhost::Document> doc = simhost::LoadDocumentFile((out / "document.json").string());
  std::set<std::u16string> names;
  for (simhost::ArtId frame : doc->FindByName("Name")) names.insert(doc->story(doc->art(frame)->text().story)->text);
  EXPECT_EQ(names, (std::set<std::u16string>{u"Ada Lovelace", u"Grace Hopper", u"Alan Turing"}));
  EXPECT_TRUE(doc->FindByName("Code").empty());
  EXPECT_TRUE(doc->FindByName("QR").empty());
  int eans = 0;
  doc->ForEachArtAndLayerGroup([&](const simhost::Art& a) {
    if (a.kind() == simhost::ArtKind::CompoundPath && a.children().size() == 30u) ++eans;  // an EAN-13's bars
  });
  EXPECT_EQ(eans, 3);
  EXPECT_TRUE(std::filesystem::exists(out / "document.png"));

  // Every card's codes read back: each card drawn at four pixels a point, decoded by ZXing.
  std::set<std::string> read;
  for (int card = 0; card < 3; ++card) {
    simhost::RenderOptions options;
    options.pixelsPerPoint = 4;
    options.area = simhost::Rect{10, 295.0 - 95 * card, 290, 215.0 - 95 * card};
    simhost::Surface surface = simhost::RenderDocument(*doc, options);
    cairo_surface_t* image = surface.get();
    cairo_surface_flush(image);
    const ZXing::ImageView view(cairo_image_surface_get_data(image), cairo_image_surface_get_width(image),
                                cairo_image_surface_get_height(image), ZXing::ImageFormat::BGRX,
                                cairo_image_surface_get_stride(image));
    for (ZXing::BarcodeFormat format : {ZXing::BarcodeFormat::QRCode, ZXing::BarcodeFormat::EAN13})
      read.insert(ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(format)).text());
  }
  EXPECT_EQ(read, (std::set<std::string>{"PEXA-ADA-0001", "PEXA-GRACE-0002", "PEXA-ALAN-0003", "4006381333931",
                                         "9780201379624", "5012345678900"}));
}

}  // namespace
