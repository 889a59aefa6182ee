/*
 * Turns a list of text frames into one record per story, places each record on an artboard, puts
 * the records in reading order and copies a story's text out of the engine. CollectStories fills
 * the bounds and artboard index that ReadsBefore later compares, so a meaningful sort needs
 * records collected with artboards. Coordinates are y up throughout: a larger top lies higher on
 * the page.
 */
#include "text/search/story_matches.h"

#include <cmath>
#include <map>
#include <utility>

#include "core/suites/host_call.h"

namespace pexa {

namespace {

// The art of the story's first frame, or null.
AIArtHandle FirstFrameArt(const AITextFrameSuite* textFrames, const ATE::IStory& story) {
  // An engine exception and a host error code both end as null, so CollectStories can still record
  // the story and recognise it by comparing stories instead.
  try {
    ATE::ITextFrame first = story.GetFrame(0);
    if (first.IsNull()) return nullptr;
    AIArtHandle art = nullptr;
    if (HostCall(textFrames, &AITextFrameSuite::GetAITextFrame, first.GetRef(), &art) != kNoErr) return nullptr;
    return art;
  } catch (const ATE::Exception&) {
    return nullptr;
  }
}

}  // namespace

void CollectStories(const AITextFrameSuite* textFrames, const AIArtSuite* art, const std::vector<AIArtHandle>& frames,
                    std::vector<StoryMatches>* out, const std::vector<ArtboardRect>* artboards) {
  out->clear();
  // byArt maps a first frame's handle to its record's index, which spares story comparisons;
  // withoutArt lists the records such a lookup cannot find.
  std::map<AIArtHandle, size_t> byArt;
  std::vector<size_t> withoutArt;
  for (AIArtHandle frame : frames) {
    try {
      ATETextFrameRef engineFrame = nullptr;
      if (HostCall(textFrames, &AITextFrameSuite::GetATETextFrame, frame, &engineFrame) != kNoErr) continue;
      ATE::ITextFrame held(engineFrame);
      if (held.IsNull()) continue;
      ATE::IStory story = held.GetStory();
      if (story.IsNull()) continue;
      AIArtHandle first = FirstFrameArt(textFrames, story);
      if (first != nullptr && byArt.count(first) != 0) continue;
      bool known = false;
      // On a match it also files the handle under the record found, so later frames of that story
      // take the quick lookup. The record's own firstFrameArt stays null.
      auto sameStory = [&](size_t index) {
        if (!((*out)[index].story == story)) return false;
        if (first != nullptr) byArt[first] = index;
        return true;
      };
      // With a readable first frame, the lookup above has ruled out the records filed by handle,
      // leaving those in withoutArt. Without one, the search runs over the whole list.
      if (first != nullptr) {
        for (size_t index : withoutArt)
          if ((known = sameStory(index))) break;
      } else {
        for (size_t index = 0; index < out->size() && !known; ++index) known = sameStory(index);
      }
      if (known) continue;
      StoryMatches record;
      record.story = story;
      record.firstFrameArt = first;
      if (artboards != nullptr && first != nullptr) {
        AIRealRect r{};
        if (HostCall(art, &AIArtSuite::GetArtBounds, first, &r) == kNoErr) {
          record.bounds[0] = r.left, record.bounds[1] = r.top, record.bounds[2] = r.right, record.bounds[3] = r.bottom;
          record.hasBounds = true;
        }
      }
      // With 3 artboards, a first frame on none of them gets 3 and one without bounds gets 4, so
      // ReadsBefore puts both after the stories on artboards 0 to 2.
      if (artboards != nullptr)
        record.artboardIndex =
            record.hasBounds ? ArtboardIndexOfRect({record.bounds[0], record.bounds[1], record.bounds[2], record.bounds[3]},
                                                   *artboards)
                             : static_cast<int32_t>(artboards->size()) + 1;
      const size_t index = out->size();
      if (first != nullptr) byArt[first] = index;
      else withoutArt.push_back(index);
      out->push_back(std::move(record));
    } catch (const ATE::Exception&) {
      // Only this frame is lost.
    }
  }
}

int32_t ArtboardIndexOfRect(const ArtboardRect& rect, const std::vector<ArtboardRect>& artboards) {
  const double x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
  for (size_t i = 0; i < artboards.size(); ++i) {
    const ArtboardRect& a = artboards[i];
    // A centre on an edge shared by two artboards goes to the one with the lower index.
    if (a.left <= x && x <= a.right && a.bottom <= y && y <= a.top) return static_cast<int32_t>(i);
  }
  return static_cast<int32_t>(artboards.size());
}

std::u16string ReadStoryText(const ATE::IStory& story, int32_t* size) {
  ATE::ITextRange range = story.GetTextRange();
  const int32_t n = range.GetSize();
  if (size != nullptr) *size = n;
  if (n <= 0) return {};
  // The spare unit keeps a terminator written after the n requested units inside the buffer; the
  // resize below cuts it off again.
  std::u16string buffer(static_cast<size_t>(n) + 1, u'\0');
  int32_t count = range.GetContents(reinterpret_cast<ATEUnicode*>(buffer.data()), n);  // UTF-16 units as the engine's
  if (count < 0) count = 0;
  buffer.resize(static_cast<size_t>(count));
  return buffer;
}

}  // namespace pexa

namespace pexa {

bool ReadsBefore(const StoryMatches& a, const StoryMatches& b) {
  if (a.artboardIndex != b.artboardIndex) return a.artboardIndex < b.artboardIndex;
  // Adds width and height of both frames. Frames of 100 x 20 and 60 x 20 give 200, so a mean of 50
  // and a tolerance of 5: tops at 500 and 497 share a line, tops at 500 and 494 do not.
  const double size = (a.bounds[2] - a.bounds[0]) + (a.bounds[1] - a.bounds[3]) + (b.bounds[2] - b.bounds[0]) +
                      (b.bounds[1] - b.bounds[3]);
  const double tolerance = 0.1 * size / 4;
  if (std::fabs(a.bounds[1] - b.bounds[1]) < tolerance) return a.bounds[0] < b.bounds[0];
  return a.bounds[1] > b.bounds[1];
}

void SortStoriesByReadingOrder(std::vector<StoryMatches>& stories) {
  // The tolerance is not transitive: A may share a line with B, and B with C, while A and C do
  // not. std::sort requires a strict weak order and so cannot replace this loop, which ends
  // whatever the comparison answers.
  for (size_t i = 1; i < stories.size(); ++i)
    for (size_t j = i; j > 0 && ReadsBefore(stories[j], stories[j - 1]); --j) std::swap(stories[j], stories[j - 1]);
}

}  // namespace pexa
