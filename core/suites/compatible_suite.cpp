/*
 * Lets code written for an old suite layout run on a host that offers only newer versions. The
 * acquisition first asks for the requested version and, only when that is not found, walks the
 * fallback list and has the suite's rule copy functions into the caller's adapter. Each rule knows
 * which positions are needed and where a newer version moved them. The result is either the host's
 * own table or the adapter, so the adapter must live as long as the result is used, and the suite
 * must be released at the version obtained.
 */
#include "core/suites/compatible_suite.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/log.h"
#include "core/suites/suite_acquire.h"

namespace pexa {
namespace {

// Copies each listed position from the same position of the found table.
bool CopySame(SPSuiteFn* adapter, const void* found, std::initializer_list<size_t> positions) {
  for (size_t p : positions)
    if (!CopySuiteSlot(adapter[p], found, p)) return false;
  return true;
}

// Both ends are included, so 0 to 14 copies fifteen positions.
bool CopyRange(SPSuiteFn* adapter, const void* found, size_t first, size_t last) {
  for (size_t p = first; p <= last; ++p)
    if (!CopySuiteSlot(adapter[p], found, p)) return false;
  return true;
}

// A pair of positions: `to` in the requested layout, `from` in the found table.
struct Move {
  size_t to;
  size_t from;
};
bool CopyMoved(SPSuiteFn* adapter, const void* found, std::initializer_list<Move> moves) {
  for (Move m : moves)
    if (!CopySuiteSlot(adapter[m.to], found, m.from)) return false;
  return true;
}

// These versions share the shifted document layout; any other version is read at unchanged
// positions.
bool DocumentMoved(int32_t version) { return version == 19 || version == 20 || version == 21; }

}  // namespace

bool FillArtStyleParserAdapter(SPSuiteFn* adapter, const void* found, int32_t) {
  return CopySame(adapter, found, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 19, 21, 30, 72, 74});
}

bool FillArtAdapter(SPSuiteFn* adapter, const void* found, int32_t) {
  return CopyRange(adapter, found, 0, 14) &&
         CopySame(adapter, found, {17, 19, 20, 30, 32, 33, 35, 36, 37, 41, 42, 50, 51, 52, 70});
}

// Position 24 is included, so the adapter needs at least 25 entries.
bool FillArtboardAdapter(SPSuiteFn* adapter, const void* found, int32_t) { return CopyRange(adapter, found, 0, 24); }

bool FillDictionaryAdapter(SPSuiteFn* adapter, const void* found, int32_t version) {
  if (version != 10) return CopySame(adapter, found, {2, 4, 7, 9, 10, 33, 34});
  // In version 10 each needed function sits one position later, so the one callers expect at 2 is
  // read from 3.
  return CopyMoved(adapter, found, {{2, 3}, {4, 5}, {7, 8}, {9, 10}, {10, 11}, {33, 34}, {34, 35}});
}

bool FillDocumentAdapter(SPSuiteFn* adapter, const void* found, int32_t version) {
  if (!DocumentMoved(version)) return CopySame(adapter, found, {4, 12, 13, 18, 19, 36, 48, 49, 50, 51});
  // The shift is one position up to 36 and two from 48 on: 36 is read from 37, but 48 from 50.
  return CopyMoved(adapter, found,
                   {{4, 5}, {12, 13}, {13, 14}, {18, 19}, {19, 20}, {36, 37}, {48, 50}, {49, 51}, {50, 52}, {51, 53}});
}

bool FillCraftDocumentAdapter(SPSuiteFn* adapter, const void* found, int32_t version) {
  // Adds positions 0 and 29 to the common document set. 29 lies in the part shifted by one, so it
  // comes from 30 in the moved layout.
  return CopySuiteSlot(adapter[0], found, 0) && CopySuiteSlot(adapter[29], found, DocumentMoved(version) ? 30 : 29) &&
         FillDocumentAdapter(adapter, found, version);
}

bool FillDocumentViewAdapter(SPSuiteFn* adapter, const void* found, int32_t version) {
  if (version == 13) return CopySame(adapter, found, {0, 3, 5, 8});
  // The shift grows along the table: 0 stays, 3 moves by one, and 5 and 8 move by two.
  return CopyMoved(adapter, found, {{0, 0}, {3, 4}, {5, 7}, {8, 10}});
}

bool FillGradientAdapter(SPSuiteFn* adapter, const void* found, int32_t) { return CopySame(adapter, found, {9, 10}); }

bool FillPathStyleAdapter(SPSuiteFn* adapter, const void* found, int32_t) {
  return CopySame(adapter, found, {1, 6, 17, 23, 24});
}

bool FillPathAdapter(SPSuiteFn* adapter, const void* found, int32_t) {
  // These positions are the same in versions 12 and 13, so the version is not consulted; the moves
  // begin further on, as the next rule shows.
  return CopySame(adapter, found, {0, 1, 2, 3, 6, 7, 8});
}

bool FillCraftPathAdapter(SPSuiteFn* adapter, const void* found, int32_t version) {
  if (version != 13) return CopySame(adapter, found, {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 14});
  // Version 13 keeps positions up to 10, then 11 is read from 12 and 14 from 16.
  return CopySame(adapter, found, {0, 1, 2, 3, 6, 7, 8, 9, 10}) && CopyMoved(adapter, found, {{11, 12}, {14, 16}});
}

bool FillPlacedAdapter(SPSuiteFn* adapter, const void* found, int32_t) { return CopySame(adapter, found, {8, 20}); }

bool FillRasterizeAdapter(SPSuiteFn* adapter, const void* found, int32_t) { return CopySame(adapter, found, {0, 1}); }

bool FillUndoAdapter(SPSuiteFn* adapter, const void* found, int32_t version) {
  // The second function is at 4 in version 12, at 3 in version 10 and at 1 otherwise; callers find
  // it at 1 in each case.
  size_t undo = version == 12 ? 4 : version == 10 ? 3 : 1;
  return CopyMoved(adapter, found, {{0, 0}, {1, undo}});
}

ASErr AcquireCompatibleSuite(const SPBasicSuite* basic, const char* name, int32_t requested,
                             const CompatibleSuite& kind, const void** out, int32_t* obtained, SPSuiteFn* adapter) {
  *out = nullptr;
  *obtained = 0;
  // The rule's positions hold for one suite only, so another name is refused before its table
  // could be read with them.
  if (!BasicSuiteComplete(basic) || name == nullptr || std::strcmp(name, kind.name) != 0) return kBadParameterCode;

  ASErr code = AcquireSuite(basic, name, requested, out);
  if (code == kNoErr) {
    *obtained = requested;
    // The requested layout came straight from the host, so the adapter is left untouched.
    return kNoErr;
  }
  // Other failures are returned as they are; only a missing version justifies trying another.
  if (code != kSuiteNotFoundCode) return code;

  for (int32_t version : kind.fallback) {
    // This version has just been refused. For the art list {21, 20, 19} requested at 19, only 21
    // and 20 are tried.
    if (version == requested) continue;
    const void* found = nullptr;
    code = HostCall(basic, &SPBasicSuite::AcquireSuite, name, version, &found);
    if (code == kNoErr) {
      // The caller's array may hold old entries; clearing it makes the positions a rule does not
      // list read as missing functions.
      for (size_t p = 0; p < kind.positions; ++p) adapter[p] = nullptr;
      if (found != nullptr && kind.rule(adapter, found, version)) {
        *out = adapter;
        *obtained = version;
        char line[256];
        std::snprintf(line, sizeof line, "compatible suite: %s v%d -> v%d", name, static_cast<int>(requested),
                      static_cast<int>(version));
        WriteLogLine(line);
        return kNoErr;
      }
      // A version that cannot serve the requested layout ends the walk.
      GiveBackSuite(basic, name, version);
      return kBadParameterCode;
    }
    if (code != kSuiteNotFoundCode) return code;
  }
  // The list ran out, so the code is still the not-found one.
  return code;
}

}  // namespace pexa
