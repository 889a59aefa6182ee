// The control bar's arithmetic: colour blends of the theme, control slots, the overflow of
// action-only bars and the width asked of the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/json_parser.h"
#include "host_services/control_bar/layout.h"
#include "host_services/control_bar/palette.h"
#include "host_services/control_bar/text.h"
#include "tests/support/thrown_message.h"

namespace {

using pexa::BarScale;
using pexa::MakeBarColor;

// Parses a JSON array under a limit of 1 MiB and 10000 values and returns its elements. Malformed
// text throws, so a typing slip in a table fails the test instead of yielding an empty list.
std::vector<pexa::JsonValue> Controls(const std::string& json) {
  return pexa::JsonParser(json, 1 << 20, 10000).Parse().items;
}

TEST(ControlBarPalette, BlendsBetweenBackgroundAndText) {
  // Channels are cut, not rounded: halfway from 0 to 255 is 127.5 and gives 0x7F. The second
  // channel of a and b falls from 200 to 3 and must give 101 from 101.5; cutting the difference of
  // -98.5 towards zero before adding it to 200 would give 102.
  EXPECT_EQ(pexa::BlendColor(MakeBarColor(0, 0, 0), MakeBarColor(255, 255, 255), 50), MakeBarColor(0x7F, 0x7F, 0x7F));
  const pexa::BarColor a = MakeBarColor(10, 200, 31), b = MakeBarColor(250, 3, 77);
  EXPECT_EQ(pexa::BlendColor(a, b, 0), a);
  EXPECT_EQ(pexa::BlendColor(a, b, 100), b);
  EXPECT_EQ(pexa::BlendColor(a, b, 50), MakeBarColor(130, 101, 54));
  const struct {
    int percent;
    int grey;
  } greys[] = {{10, 0x62}, {12, 0x65}, {18, 0x6E}, {20, 0x71}, {25, 0x79}, {35, 0x88}, {85, 0xD4}};
  // The default colours are the greys 0x53 (83) and 0xEB (235), 152 apart. At 10 percent that is
  // 83 + 15.2, cut to 98 = 0x62.
  for (const auto& g : greys) {
    SCOPED_TRACE(g.percent);
    EXPECT_EQ(pexa::BlendColor(pexa::kDefaultBarBackground, pexa::kDefaultBarText, g.percent),
              MakeBarColor(g.grey, g.grey, g.grey));
  }
}

TEST(ControlBarLayout, SlotsFollowTheControlTable) {
  const std::vector<pexa::JsonValue> mixed = Controls(
      R"([{"type":"label","width":60},{"type":"number","width":80},{"type":"iconButton","width":32},)"
      R"({"type":"select"},{"type":"toggle"},{"type":"button"}])");
  EXPECT_FALSE(pexa::IsActionOnlyBar(mixed));
  const pexa::BarPlacement placed = pexa::PlaceBarControls(mixed, false);
  // A control starts where the last one ended plus a gap of 8, or 4 after an icon button. A
  // caption takes 52 before its control: the label ends at 68, the caption stands at 76 and the
  // number at 128. Controls without a width get 100, and the select's height of 220 is far more
  // than the bar's row.
  const struct {
    int x, y, width, height;
    bool caption;
    int captionX;
  } expected[] = {{8, 8, 60, 24, false, 0},     {128, 8, 80, 24, true, 76},  {216, 6, 32, 28, false, 0},
                  {304, 8, 100, 220, true, 252}, {412, 8, 100, 24, false, 0}, {520, 8, 100, 24, false, 0}};
  ASSERT_EQ(placed.slots.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const pexa::BarSlot& s = placed.slots[i];
    EXPECT_EQ(s.x, expected[i].x);
    EXPECT_EQ(s.y, expected[i].y);
    EXPECT_EQ(s.width, expected[i].width);
    EXPECT_EQ(s.height, expected[i].height);
    EXPECT_EQ(s.hasCaption, expected[i].caption);
    if (s.hasCaption) {
      EXPECT_EQ(s.captionX, expected[i].captionX);
    }
  }
  EXPECT_EQ(placed.cursor, 628);

  const std::vector<pexa::JsonValue> actions =
      Controls(R"([{"type":"button"},{"type":"separator","width":8},{"type":"numberAction","width":132}])");
  ASSERT_TRUE(pexa::IsActionOnlyBar(actions));
  // In an action-only row each gap is 4: the button spans 8 to 108, the separator 112 to 120, the
  // numeric action 124 to 256, which leaves the cursor at 260.
  const pexa::BarPlacement row = pexa::PlaceBarControls(actions, true);
  EXPECT_EQ(row.slots[0].x, 8);
  EXPECT_EQ(row.slots[0].y, 6);
  EXPECT_EQ(row.slots[0].height, 28);
  EXPECT_EQ(row.slots[1].x, 112);
  EXPECT_EQ(row.slots[2].x, 124);
  EXPECT_EQ(row.cursor, 260);
  // An empty list does not count as action-only.
  EXPECT_FALSE(pexa::IsActionOnlyBar({}));
}

TEST(ControlBarLayout, OverflowHidesWhatDoesNotFitAndNeverEndsOnASeparator) {
  const std::string three = R"([{"type":"button"},{"type":"button"},{"type":"button"}])";
  const std::string split = R"([{"type":"button"},{"type":"separator","width":8},{"type":"button"}])";
  const std::string trailing = R"([{"type":"button"},{"type":"separator","width":8},{"type":"separator","width":8}])";
  // Three buttons end at 108, 212 and 316. When the row does not fit, 44 is kept free at the
  // right, so R = 256 allows 212 and R = 255 only 211. At 144 dpi, 384 pixels equal 256 unscaled.
  // The trailing row ends at 132 and fits in 150 without that reserve; with it the limit would be
  // 106 and the button would go as well.
  const struct {
    std::string controls;
    int clientWidth, dpi;
    size_t firstHidden;
    bool overflow;
  } cases[] = {
      {three, 1000, 96, 3, false},
      {three, 256, 96, 2, true},   // the second ends exactly at R - 44 and stays
      {three, 255, 96, 1, true},
      {three, 384, 144, 2, true},
      {three, 20, 96, 0, true},
      {split, 200, 96, 1, true},   // the separator before the hidden button goes too
      {trailing, 150, 96, 1, false},  // only separators hidden: no "»"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.controls + " R=" + std::to_string(c.clientWidth) + " dpi=" + std::to_string(c.dpi));
    const std::vector<pexa::JsonValue> controls = Controls(c.controls);
    const size_t first = pexa::FirstHiddenControl(controls, c.clientWidth, BarScale{c.dpi});
    EXPECT_EQ(first, c.firstHidden);
    EXPECT_EQ(pexa::OverflowButtonShown(controls, first), c.overflow);
  }
  // The button starts 36 before the right edge, and a bar narrower than that clamps it to 0.
  EXPECT_EQ(pexa::OverflowButtonX(200, BarScale{96}), 164);
  EXPECT_EQ(pexa::OverflowButtonX(20, BarScale{96}), 0);
}

TEST(ControlBarLayout, TheWidthAskedOfTheHost) {
  // The scaled cursor is raised to at least 320, capped by the parent's width, then kept at 160 or
  // more even if the parent is narrower. A parent of 0 counts as 640. At 144 dpi a cursor of 400
  // asks for 600.
  const struct {
    int cursor, parent, dpi, width;
  } cases[] = {
      {8, 640, 96, 320}, {700, 640, 96, 640}, {700, 0, 96, 640}, {100, 100, 96, 160}, {400, 2000, 144, 600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cursor) + " " + std::to_string(c.parent) + " " + std::to_string(c.dpi));
    EXPECT_EQ(pexa::ControlBarWidthRequest(c.cursor, c.parent, BarScale{c.dpi}), c.width);
  }
}

TEST(ControlBarText, AChoiceShowsItsLabelAndTheChosenOption) {
  const std::vector<pexa::JsonValue> choices = Controls(
      R"([{"label":"Mode","value":"b","options":[{"value":"a","label":"A"},{"value":"b","label":"粗 & B"}]},)"
      R"({"label":"Mode","value":"z","options":[{"value":"a","label":"A"}]}])");
  // The bad byte is planted after parsing, because the parser itself refuses invalid UTF-8.
  pexa::JsonValue broken = choices[0];
  broken.members["options"].items[1].members["label"].text = "\x80";  // a stray continuation byte
  // The stored value is looked up among the options and that option's label is shown; "z" matches
  // none, so the control's own label stands alone.
  EXPECT_EQ(pexa::ChoiceDisplayText(choices[0]), u"Mode \u00B7 粗 & B");
  EXPECT_EQ(pexa::ChoiceDisplayText(choices[1]), u"Mode");
  EXPECT_EQ(pexa_test::ThrownMessage([&] { pexa::ChoiceDisplayText(broken); }), "Invalid UI text");
}

TEST(ControlBarText, ANumericActionShowsItsValueWithItsUnit) {
  const std::vector<pexa::JsonValue> numbers = Controls(
      R"([{"value":2.5,"unit":"mm"},{"value":2.5,"unit":""},{"value":2.5},{"value":0.1234567890123,"unit":"毫米"},)"
      R"({"value":-1e-7,"unit":"pt"}])");
  // Numbers keep 12 significant digits and may use an exponent. An empty or absent unit adds no
  // trailing space.
  const std::u16string shown[] = {u"2.5 mm", u"2.5", u"2.5", u"0.123456789012 毫米", u"-1e-07 pt"};
  for (size_t i = 0; i < numbers.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pexa::FormatNumberWithUnit(numbers[i]), shown[i]);
  }
  pexa::JsonValue broken = numbers[0];
  broken.members["unit"].text = "m\xC3";  // cut inside a two-byte sequence
  EXPECT_EQ(pexa_test::ThrownMessage([&] { pexa::FormatNumberWithUnit(broken); }), "Invalid UI text");
}

}  // namespace
