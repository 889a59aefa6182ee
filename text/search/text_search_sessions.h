// The sessions of Text Search: for each session id, the selection of before its find, the
// structure that selection covers, the selection the find left, and the one-time clear token.
// Part of the text record of the run (text/text_run.cpp).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "artwork/selection/selection_snapshot.h"

namespace pexa {

inline constexpr size_t kMaxTextSearchSessions = 8;

struct TextSearchSession {
  std::string documentId;
  std::string clearToken;  // empty until prepareRestore issues one
  SelectionSnapshot preSearch;
  ArtHandleSet structure;
  std::vector<SelectedArtState> matchedSelection;
};

std::map<std::string, TextSearchSession>& TextSearchSessions();
// "clear-" and the next value of the run's counter, from 1.
std::string NextClearToken();

}  // namespace pexa
