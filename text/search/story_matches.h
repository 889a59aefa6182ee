// Reducing a list of text frames to the distinct stories behind them (threaded frames share one
// story), each with its first frame, that frame's bounds and artboard, and the matches found in
// it later; and reading a story's text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/text_engine/ate_wrappers.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_text_frame.h"
#include "text/search/text_matches.h"

namespace pexa {

struct ArtboardRect {
  double left = 0, top = 0, right = 0, bottom = 0;  // y up
};

struct StoryMatches {
  ATE::IStory story;
  AIArtHandle firstFrameArt = nullptr;  // null when it could not be read
  double bounds[4] = {0, 0, 0, 0};      // left, top, right, bottom of the first frame
  bool hasBounds = false;
  int32_t artboardIndex = 0;
  std::vector<TextMatch> matches;
};

// One record per distinct story, in the order of each story's first frame in `frames`; a frame
// whose story cannot be read is skipped. With artboards, each record's artboard is that of its
// first frame's centre (the count when on none, the count + 1 without bounds). Never fails.
void CollectStories(const AITextFrameSuite* textFrames, const AIArtSuite* art, const std::vector<AIArtHandle>& frames,
                    std::vector<StoryMatches>* out, const std::vector<ArtboardRect>* artboards = nullptr);

// The first artboard holding the centre (edges included); the artboard count when none does.
int32_t ArtboardIndexOfRect(const ArtboardRect& rect, const std::vector<ArtboardRect>& artboards);

// The story's text; `size` gets the size the engine reports, which the text may fall short of.
// Engine failures leave as ATE::Exception.
std::u16string ReadStoryText(const ATE::IStory& story, int32_t* size = nullptr);

}  // namespace pexa

namespace pexa {

// Reading order: artboard by artboard; on one artboard, stories whose tops differ by less than a
// tenth of their mean size lie on one line and read left to right, else the higher one first.
bool ReadsBefore(const StoryMatches& a, const StoryMatches& b);
// A stable insertion sort by ReadsBefore.
void SortStoriesByReadingOrder(std::vector<StoryMatches>& stories);

}  // namespace pexa
