// Raster Levels as the panel sends it: the probe, the strict request, the tagged images and
// their checks, the tables applied band by band with alpha untouched, and the restore of every
// written image when a band does not read back as written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/raster_level_targets.h"
#include "sdk/suites/ai_raster.h"
#include "simhost/io/base64.h"
#include "simhost/suites/raster_hooks.h"
#include "tests/batch/batch_host_test.h"

namespace {

// The expected messages quote this code in decimal, as "(SDK 1313820741)", so a new value here
// means editing those strings too.
constexpr ASErr kRefused = 0x4E4F5045;  // 'NOPE', 1313820741
// Position of the tile-writing call in the raster suite's function table. The failure hooks
// address a function by position, so this must stay in step with the suite version used beside it.
constexpr size_t kSetTile = 9;

// Fills a buffer with repeatable bytes, each kept modulo 256. Because 37 is odd, 256 consecutive
// bytes are all different, so a shifted or swapped byte shows up. For "Rgb" the seed is 'R', 82,
// so byte 0 is 11 + 8282 = 8293, stored as 101, and byte 18 is stored as 255, which puts a red
// value at the clamp of the plus 10 table.
std::vector<uint8_t> Pattern(size_t bytes, int seed) {
  std::vector<uint8_t> out(bytes);
  for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(i * 37 + 11 + seed * 101);
  return out;
}

// One raster, used twice: RasterJson turns it into document art and Items turns it into a request
// entry. Building both from the same list keeps token and size in agreement, which the tests of
// successful requests depend on.
struct Image {
  // The first letter also seeds the pixel pattern, so images whose names start alike, such as
  // Twin1 and Twin2, begin with the same bytes.
  std::string name;
  std::string token;  // empty: no tag
  int width;
  int height;
  int colorSpace;
  int bitsPerPixel;
  // Raw JSON members placed just before "image". A non-empty value has to end in a comma and a
  // space, or the document does not parse.
  std::string extra = "";
};

std::string RasterJson(const Image& i) {
  // The cast comes first so the whole product is computed as size_t. The bit count is divided
  // before multiplying, which is exact for the whole-byte depths used here: 4 x 3 at 24 bits gives
  // 36 bytes, 2 x 1 at 48 bits gives 12.
  const size_t bytes = static_cast<size_t>(i.width) * i.height * (i.bitsPerPixel / 8);
  // The tag name here must equal the default target tag of Request, since the request finds its
  // images through it. An empty token leaves the member out altogether instead of writing an empty
  // tag.
  std::string tags = i.token.empty() ? "" : R"("tags": {"pexaLevels_t": ")" + i.token + R"("}, )";
  return R"({"kind": "raster", "name": ")" + i.name + R"(", )" + tags + i.extra + R"("image": {"width": )" +
         std::to_string(i.width) + R"(, "height": )" + std::to_string(i.height) + R"(, "colorSpace": )" +
         std::to_string(i.colorSpace) + R"(, "bitsPerPixel": )" + std::to_string(i.bitsPerPixel) +
         R"(, "pixels": ")" + simhost::EncodeBase64(Pattern(bytes, static_cast<int>(i.name[0]))) + R"("}})";
}

// Wraps the images in one artboard and one layer, in the order given. The layer argument is raw
// JSON placed before "art" and, like Image::extra, needs its own trailing comma.
std::string DocumentOf(const std::vector<Image>& images, const std::string& layer = "") {
  std::string art;
  for (const Image& i : images) {
    if (!art.empty()) art.append(", ");
    art.append(RasterJson(i));
  }
  return R"({"format": "pexa-document", "version": 1, "artboards": [{"name": "A", "bounds": [0, 300, 300, 0]}],
    "layers": [{"name": "L1", )" + layer + R"("art": [)" + art + "]}]}";
}

// Writes 256 comma-separated values without spaces. Kind 0 starts with "[0", and the
// malformed-table cases rely on that when they cut two characters off the front. In kind 1 the
// inputs 245 to 255 all give 255.
std::string Table(int kind) {  // 0 identity, 1 plus 10 (clamped), 2 inverted
  std::string t = "[";
  for (int v = 0; v < 256; ++v) {
    int out = kind == 0 ? v : kind == 1 ? std::min(255, v + 10) : 255 - v;
    if (v != 0) t.push_back(',');
    t.append(std::to_string(out));
  }
  return t + "]";
}

// Joins three tables in the order red, green, blue, the order in which the apply test expects them
// to reach the channels.
std::string Tables(int red, int green, int blue) {
  std::string t = "[";
  t.append(Table(red)).append(",").append(Table(green)).append(",").append(Table(blue)).append("]");
  return t;
}

// Keeps the order of the images, which is also the order in which the apply tests see them
// written.
std::string Items(const std::vector<Image>& images) {
  std::string items;
  for (const Image& i : images) {
    if (!items.empty()) items.push_back(',');
    items.append(R"({"token":")").append(i.token).append(R"(","width":)").append(std::to_string(i.width));
    items.append(R"(,"height":)").append(std::to_string(i.height)).append("}");
  }
  return "[" + items + "]";
}

// The default tables differ for each channel (plus 10, inverted, identity), so a request that
// mixed up channels would give visibly wrong bytes. Pass identity tables where the pixels should
// come out as they were.
std::string Request(const std::string& mode, const std::string& items, const std::string& tables = Tables(1, 2, 0),
                    const std::string& tag = "pexaLevels_t") {
  return R"({"protocol":1,"token":"job","mode":")" + mode + R"(","targetTag":")" + tag + R"(","tables":)" + tables +
         R"(,"items":)" + items + "}";
}

// Builds the complete error reply for an exact string comparison, so member order matters: names
// are alphabetical at both levels. Pass token as false when the request is refused before its
// token is accepted, or carries none; the reply then has no token member.
std::string Failure(const std::string& msg, bool token = true, bool written = false, bool rolledBack = false) {
  return R"({"data":{"protocol":1,"rolledBack":)" + std::string(rolledBack ? "true" : "false") +
         (token ? R"(,"token":"job")" : "") + R"(,"writeAttempted":)" + (written ? "true" : "false") +
         R"(},"msg":")" + msg + R"(","type":"error"})";
}

// One image with three bytes a pixel and one with four, so both pixel layouts pass through the
// same request.
const std::vector<Image> kPair = {{"Rgb", "a", 4, 3, 1, 24}, {"Argb", "b", 5, 2, 17, 32}};

class RasterLevelsTest : public pexa_test::BatchHostTest {
 protected:
  simhost::RasterHooks& hooks() { return host().Service<simhost::RasterHooks>(); }
  // Returns a reference to the live pixels of the document, not a snapshot. Copy the result to
  // keep the bytes from before a request.
  std::vector<uint8_t>& Pixels(const std::string& name) { return doc().art(Named(name))->raster().pixels; }
};

TEST_F(RasterLevelsTest, AProbeAnswersTheCapabilitiesAlone) {
  Open(DocumentOf(kPair));
  EXPECT_EQ(Ask("Raster Levels", R"({"protocol":1,"probe":true})"),
            R"({"data":{"maxMegapixels":24,"maxTargets":100,"protocol":1,"revision":2,"rolledBack":false,)"
            R"("supported":true,"writeAttempted":false},"type":"success"})");
  // The second probe carries a mode that a real request would be refused for, yet gets the same
  // answer: a probe is answered before the mode is looked at.
  EXPECT_EQ(Ask("Raster Levels", R"({"protocol":1,"probe":true,"mode":"nonsense"})"),
            R"({"data":{"maxMegapixels":24,"maxTargets":100,"protocol":1,"revision":2,"rolledBack":false,)"
            R"("supported":true,"writeAttempted":false},"type":"success"})");
}

TEST_F(RasterLevelsTest, ApplyMapsEveryColourByteThroughItsTableAndLeavesAlphaAlone) {
  Open(DocumentOf(kPair));
  // These have to be copies. References would follow the document and the comparison below would
  // set the new bytes against themselves.
  const std::vector<uint8_t> rgb = Pixels("Rgb"), argb = Pixels("Argb");
  EXPECT_EQ(Ask("Raster Levels", Request("apply", Items(kPair))),
            R"({"data":{"applied":true,"count":2,"protocol":1,"rolledBack":false,"token":"job",)"
            R"("writeAttempted":true},"type":"success"})");
  const std::vector<uint8_t>& rgbNow = Pixels("Rgb");
  // Three bytes a pixel in the order red, green, blue. The clamp is really reached: the red byte
  // at offset 18 is 255, and it must stay 255 where plain byte arithmetic would wrap 265 round to
  // 9.
  for (size_t p = 0; p < rgb.size(); p += 3) {
    SCOPED_TRACE(p);
    EXPECT_EQ(rgbNow[p], std::min(255, rgb[p] + 10));
    EXPECT_EQ(rgbNow[p + 1], 255 - rgb[p + 1]);
    EXPECT_EQ(rgbNow[p + 2], rgb[p + 2]);
  }
  const std::vector<uint8_t>& argbNow = Pixels("Argb");
  // In this layout alpha is the first byte of each pixel, so the red table applies from offset 1.
  // Treating the pixel as colour first would change alpha and leave the blue byte untouched by its
  // own table.
  for (size_t p = 0; p < argb.size(); p += 4) {
    SCOPED_TRACE(p);
    EXPECT_EQ(argbNow[p], argb[p]);
    EXPECT_EQ(argbNow[p + 1], std::min(255, argb[p + 1] + 10));
    EXPECT_EQ(argbNow[p + 2], 255 - argb[p + 2]);
    EXPECT_EQ(argbNow[p + 3], argb[p + 3]);
  }
}

TEST_F(RasterLevelsTest, CheckTouchesNoPixelAndIdentityTablesStillWriteAndVerifyEveryBand) {
  const std::vector<Image> images = {{"Tall", "a", 2, 300, 1, 24}, {"Rgb", "b", 4, 3, 1, 24}};
  Open(DocumentOf(images));
  const std::string before = Written();
  EXPECT_EQ(Ask("Raster Levels", Request("check", Items(images))),
            R"({"data":{"protocol":1,"ready":true,"rolledBack":false,"token":"job","writeAttempted":false},)"
            R"("type":"success"})");
  // Besides proving that a check reads no tiles, the empty logs give the counts further down a
  // starting point of zero.
  EXPECT_TRUE(hooks().tileReads.empty());
  EXPECT_TRUE(hooks().tileWrites.empty());
  EXPECT_EQ(Ask("Raster Levels", Request("apply", Items(images), Tables(0, 0, 0))),
            R"({"data":{"applied":true,"count":2,"protocol":1,"rolledBack":false,"token":"job",)"
            R"("writeAttempted":true},"type":"success"})");
  EXPECT_EQ(Written(), before);
  // Bands of 128 rows over the tall image, one band over the small one; each written band is
  // read back after the backup of both images.
  std::vector<std::pair<int32_t, int32_t>> writes;
  for (const AISlice& s : hooks().tileWrites) writes.emplace_back(s.top, s.bottom);
  // The bottom row of a band is exclusive, so one band ends where the next begins: 300 rows split
  // into 128, 128 and 44. Rows restart at 0 for the second image.
  EXPECT_EQ(writes, (std::vector<std::pair<int32_t, int32_t>>{{0, 128}, {128, 256}, {256, 300}, {0, 3}}));
  // Four bands read for the backup and the same four read again for verification. An apply that
  // skipped unchanged bands under identity tables would fall short of eight.
  EXPECT_EQ(hooks().tileReads.size(), 4u + 4u);
}

TEST_F(RasterLevelsTest, BandsHoldAtMostFourMebibytesAndAHundredAndTwentyEightRows) {
  struct Case {
    int32_t width, channels, rows;
  };
  // A band is limited by rows and by bytes, whichever is reached first. One pixel of 3 bytes meets
  // the row limit, 128. At 16384 x 4 a row takes 65536 bytes, and 4194304 / 65536 is exactly 64.
  // At 16384 x 3 a row takes 49152 bytes, and 85.33 is rounded down to 85, since rounding up would
  // pass the byte limit.
  for (const Case& c : {Case{1, 3, 128}, Case{16384, 4, 64}, Case{16384, 3, 85}}) {
    pexa::RasterLevelsTarget t;
    t.width = c.width;
    t.channels = c.channels;
    EXPECT_EQ(t.BandRows(), c.rows) << c.width << " x " << c.channels;
  }
}

// The damage is set on the second image, when the first has already been written in full. The
// restore therefore has to go back over an image that had no fault of its own, and comparing the
// written document covers both.
TEST_F(RasterLevelsTest, ABandThatReadsBackDifferentlyRestoresEveryWrittenImage) {
  const std::vector<Image> images = {{"Rgb", "a", 4, 3, 1, 24}, {"Tall", "b", 2, 300, 1, 24}};
  Open(DocumentOf(images));
  const std::string before = Written();
  hooks().spoiledWrite = simhost::RasterHooks::SpoiledWrite{Named("Tall"), 3};
  EXPECT_EQ(Ask("Raster Levels", Request("apply", Items(images))),
            Failure("Raster levels verification differs", true, true, true));
  EXPECT_EQ(Written(), before);
}

// The reply must say rolledBack false, because the document may now hold a mix of old and new
// bands. For the same reason nothing is asserted about the document afterwards.
TEST_F(RasterLevelsTest, ARestoreThatFailsAsksTheUserToUndo) {
  const std::vector<Image> images = {{"Rgb", "a", 4, 3, 1, 24}, {"Tall", "b", 2, 300, 1, 24}};
  Open(DocumentOf(images));
  hooks().spoiledWrite = simhost::RasterHooks::SpoiledWrite{Named("Tall"), 3};
  // One band of the first image and three of the second are written; the restore's writes fail.
  suites().SetFunctionFailureAt(kAIRasterSuite, kAIRasterSuiteVersion, kSetTile, kRefused, 5, true);
  EXPECT_EQ(Ask("Raster Levels", Request("apply", Items(images))),
            Failure("Raster levels recovery failed; inspect images and undo", true, true, false));
}

TEST_F(RasterLevelsTest, AHostFailureWhileWritingRestoresWhatWasWritten) {
  const std::vector<Image> images = {{"Rgb", "a", 4, 3, 1, 24}, {"Tall", "b", 2, 300, 1, 24}};
  Open(DocumentOf(images));
  const std::string before = Written();
  // The third tile write is refused: the first covers Rgb, the second rows 0 to 128 of Tall, the
  // third would be rows 128 to 256. The restore's own writes are let through, so the reply can
  // report rolledBack true.
  suites().SetFunctionFailureAt(kAIRasterSuite, kAIRasterSuiteVersion, kSetTile, kRefused, 3);
  EXPECT_EQ(Ask("Raster Levels", Request("apply", Items(images))),
            Failure("Write raster levels tile (SDK 1313820741)", true, true, true));
  EXPECT_EQ(Written(), before);
}

TEST_F(RasterLevelsTest, RequestsAndTargetsAreCheckedBeforeAnyPixelIsRead) {
  // Apart from the first, which is a valid target, each tagged entry breaks one rule, so a case
  // can name a token and expect one particular message.
  const std::vector<Image> images = {
      {"Rgb", "a", 4, 3, 1, 24},
      {"Twin1", "twin", 1, 1, 1, 24},
      {"Twin2", "twin", 1, 1, 1, 24},
      {"Cmyk", "cmyk", 1, 1, 2, 32},
      {"Gray", "gray", 1, 1, 0, 8},
      {"Deep", "deep", 2, 1, 1, 48},
      {"DeepArgb", "deepa", 2, 1, 17, 64},
      {"Hidden", "hidden", 1, 1, 1, 24, R"("hidden": true, )"},
      {"Locked", "locked", 1, 1, 1, 24, R"("locked": true, )"},
      {"Shadowed", "fx", 1, 1, 1, 24,
       R"("effects": {"first": [{"name": "Adobe Drop Shadow", "dx": 1, "dy": 1, "radius": 1, "opacity": 0.5, "color": {"gray": 0}}]}, )"},
      {"Untagged", "", 1, 1, 1, 24},
  };
  Open(DocumentOf(images));
  const std::string a = R"([{"token":"a","width":4,"height":3}])";
  // The pair brackets the length limit. A token of 100 characters is accepted and fails later
  // because no image carries it; one of 101 is refused as invalid.
  const std::string token100(100, 't'), token101(101, 't');
  struct Case {
    std::string request;
    std::string reply;
  };
  // The first three replies carry no token because they fail before it is accepted. For a bad
  // lookup byte, Table(0).substr(2) drops "[0" and keeps ",1,2,...", so the new first value still
  // leaves 256 entries and the value check is what fails. Sizes compare as numbers: 4.0 matches a
  // width of 4, while 4.5 does not.
  const std::vector<Case> cases = {
      {R"({"protocol":2,"probe":true})", Failure("Unsupported raster levels protocol", false)},
      {R"({"protocol":1,"probe":true,"extra":1})", Failure("Unknown field: extra", false)},
      {R"({"protocol":1,"token":")" + token101 + R"(","mode":"check"})", Failure("Invalid raster request token", false)},
      {R"({"protocol":1,"token":"job","mode":"fix"})", Failure("Invalid raster levels operation")},
      {Request("check", a, "[" + Table(0) + "," + Table(0) + "]"), Failure("Expected three RGB lookup tables")},
      {Request("check", a, "[[1,2]," + Table(0) + "," + Table(0) + "]"), Failure("Expected 256 lookup values")},
      {Request("check", a, "[[12.5" + Table(0).substr(2) + "," + Table(0) + "," + Table(0) + "]"),
       Failure("Invalid lookup byte")},
      {Request("check", a, "[[-1" + Table(0).substr(2) + "," + Table(0) + "," + Table(0) + "]"),
       Failure("Invalid lookup byte")},
      {Request("check", a, "[[256" + Table(0).substr(2) + "," + Table(0) + "," + Table(0) + "]"),
       Failure("Invalid lookup byte")},
      {Request("check", a, Tables(0, 0, 0), "pexaLevels_t-"), Failure("Invalid raster target marker")},
      {Request("check", a, Tables(0, 0, 0), "pexaLevels_" + std::string(20, 'x')), Failure("Invalid raster target marker")},
      {Request("check", a, Tables(0, 0, 0), "pexaBatch_t"), Failure("Invalid raster target marker")},
      {Request("check", "[]"), Failure("Invalid raster batch")},
      {Request("check", R"([{"token":"a","width":4,"height":3,"depth":8}])"), Failure("Unknown field: depth")},
      {Request("check", R"([{"token":"a","width":4,"height":3},{"token":"a","width":4,"height":3}])"),
       Failure("Invalid/duplicate raster token")},
      {Request("check", R"([{"token":")" + token101 + R"(","width":1,"height":1}])"), Failure("Invalid/duplicate raster token")},
      {Request("check", R"([{"token":")" + token100 + R"(","width":1,"height":1}])"), Failure("Raster target is missing")},
      {Request("check", R"([{"token":"twin","width":1,"height":1}])"), Failure("Ambiguous raster marker")},
      {Request("check", R"([{"token":"cmyk","width":1,"height":1}])"),
       Failure("Only embedded 8-bit RGB rasters support native levels")},
      {Request("check", R"([{"token":"gray","width":1,"height":1}])"),
       Failure("Only embedded 8-bit RGB rasters support native levels")},
      {Request("check", R"([{"token":"deep","width":2,"height":1}])"),
       Failure("Only embedded 8-bit RGB rasters support native levels")},
      {Request("check", R"([{"token":"deepa","width":2,"height":1}])"),
       Failure("Only embedded 8-bit RGB rasters support native levels")},
      {Request("apply", R"([{"token":"a","width":4,"height":3},{"token":"deep","width":2,"height":1}])"),
       Failure("Only embedded 8-bit RGB rasters support native levels")},
      {Request("check", R"([{"token":"hidden","width":1,"height":1}])"), Failure("Raster is hidden or locked")},
      {Request("check", R"([{"token":"locked","width":1,"height":1}])"), Failure("Raster is hidden or locked")},
      {Request("check", R"([{"token":"fx","width":1,"height":1}])"),
       Failure("Raster effects/additional paint require compatible processing")},
      {Request("check", R"([{"token":"a","width":4.5,"height":3}])"), Failure("Raster dimensions changed")},
      {Request("check", R"([{"token":"a","width":4.0,"height":3}])"),
       R"({"data":{"protocol":1,"ready":true,"rolledBack":false,"token":"job","writeAttempted":false},"type":"success"})"},
  };
  for (const Case& c : cases) {
    // Shortened because a request carries three full tables and would flood the failure output.
    SCOPED_TRACE(c.request.substr(0, 120));
    EXPECT_EQ(Ask("Raster Levels", c.request), c.reply);
  }
  // The logs cover the whole loop, including the apply whose first target is valid and whose
  // second is not. Targets are therefore all checked before the first tile is touched.
  EXPECT_TRUE(hooks().tileReads.empty());
  EXPECT_TRUE(hooks().tileWrites.empty());
}

TEST_F(RasterLevelsTest, ALockedOrHiddenLayerRefusesItsImages) {
  for (const std::string layer : {R"("locked": true, )", R"("hidden": true, )"}) {
    SCOPED_TRACE(layer);
    Open(DocumentOf({{"Rgb", "a", 4, 3, 1, 24}}, layer));
    // The image itself is neither hidden nor locked, so the message has to name the layer; the
    // image's own flags give a different one.
    EXPECT_EQ(Ask("Raster Levels", Request("check", Items({{"Rgb", "a", 4, 3, 1, 24}}))),
              Failure("Raster layer is hidden or locked"));
  }
}

TEST_F(RasterLevelsTest, TheBatchHoldsAtMostTwentyFourMillionPixels) {
  Open(DocumentOf({{"Big", "big", 1, 1, 1, 24}, {"Small", "small", 1, 1, 1, 24}}));
  // Resizes the raster in the open document, which avoids passing some 72 million bytes through
  // base64 and JSON. The pixel buffer is resized with it so that size and data still agree.
  auto resize = [&](const std::string& name, int32_t w, int32_t h) {
    simhost::RasterImage& r = doc().art(Named(name))->raster();
    r.width = w;
    r.height = h;
    r.pixels.assign(static_cast<size_t>(w) * h * 3, 0);
  };
  // The width and height sent must equal those set by resize, otherwise the request would differ
  // from the raster in size as well.
  auto check = [&](int32_t w, int32_t h, bool small) {
    std::string items = R"([{"token":"big","width":)" + std::to_string(w) + R"(,"height":)" + std::to_string(h) + "}";
    if (small) items += R"(,{"token":"small","width":1,"height":1})";
    return Ask("Raster Levels", Request("check", items + "]"));
  };
  const std::string ready =
      R"({"data":{"protocol":1,"ready":true,"rolledBack":false,"token":"job","writeAttempted":false},"type":"success"})";
  resize("Big", 16384, 1464);
  EXPECT_EQ(check(16384, 1464, false), ready);
  EXPECT_EQ(check(16384, 1464, true), ready);  // 23,986,177 pixels
  resize("Big", 16384, 1465);
  // 16384 x 1465 is 24,002,560 pixels, the first height at this width that goes over the limit.
  EXPECT_EQ(check(16384, 1465, false), Failure("Native levels exceeds 24 million pixels"));
  resize("Big", 16385, 1);
  // Far below the pixel limit at 16,385 pixels, but wider than 16384, which is refused on its own
  // with the same message.
  EXPECT_EQ(check(16385, 1, false), Failure("Native levels exceeds 24 million pixels"));
  resize("Big", 4000, 6000);
  // Exactly 24,000,000 pixels is still allowed. One more pixel from a second image is not, so the
  // limit applies to the sum over the batch.
  EXPECT_EQ(check(4000, 6000, false), ready);
  EXPECT_EQ(check(4000, 6000, true), Failure("Native levels exceeds 24 million pixels"));
}

TEST_F(RasterLevelsTest, SuitesAndHostCallsThatFailAnswerTheirStage) {
  Open(DocumentOf(kPair));
  // The position counts within the function table of the given suite version, so the two numbers
  // belong together.
  struct Case {
    const char* suite;
    int32_t version;
    size_t position;
    std::string msg;
  };
  const std::vector<Case> cases = {
      {kAIMatchingArtSuite, 7, 1, "Find raster targets (SDK 1313820741)"},
      {kAITagSuite, 4, 1, "Read raster marker (SDK 1313820741)"},
      {kAIRasterSuite, 10, 10, "Read raster embedding state (SDK 1313820741)"},
      {kAIArtStyleSuite, 8, 1, "Read raster appearance (SDK 1313820741)"},
      {kAIRasterSuite, 10, 0, "Read raster metadata (SDK 1313820741)"},
      {kAILayerSuite, 13, 12, "Read raster layer visibility (SDK 1313820741)"},
      {kAILayerSuite, 13, 16, "Read raster layer lock (SDK 1313820741)"},
      {kAILayerSuite, 13, 35, "Read raster layer parent (SDK 1313820741)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.msg);
    suites().SetFunctionFailure(c.suite, c.version, c.position, kRefused);
    EXPECT_EQ(Ask("Raster Levels", Request("check", Items(kPair))), Failure(c.msg));
    // Clears the failure before the next case; left in place, it could answer first and hide the
    // stage that case is about.
    suites().SetFunctionFailure(c.suite, c.version, c.position, kNoErr);
  }
  // Here the suite as a whole cannot be acquired, so even a probe fails, although it names no
  // image. This failure is not cleared, which is why it comes last.
  suites().SetFailure(kAIFilePathSuite, kAIFilePathSuiteVersion, kRefused);
  EXPECT_EQ(Ask("Raster Levels", R"({"protocol":1,"probe":true})"),
            Failure("Acquire raster link FilePath suite (SDK 1313820741)", false));
}

}  // namespace
