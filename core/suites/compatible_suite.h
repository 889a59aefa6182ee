// Suites that the plug-in asks for at the oldest version it was written for and, when the host
// lacks it, takes at a newer listed version through an adapter laid out like the requested one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "sdk/sp_basic.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_art_style_parser.h"
#include "sdk/suites/ai_artboard.h"
#include "sdk/suites/ai_dictionary.h"
#include "sdk/suites/ai_document.h"
#include "sdk/suites/ai_document_view.h"
#include "sdk/suites/ai_gradient.h"
#include "sdk/suites/ai_path.h"
#include "sdk/suites/ai_path_style.h"
#include "sdk/suites/ai_placed.h"
#include "sdk/suites/ai_rasterize.h"
#include "sdk/suites/ai_undo.h"

namespace pexa {

// Fills the adapter from a table found at `version`; false at the first listed position whose
// source is null. Positions it does not list stay null.
using AdapterRule = bool (*)(SPSuiteFn* adapter, const void* found, int32_t version);

struct CompatibleSuite {
  const char* name;
  int32_t requested;
  std::span<const int32_t> fallback;  // walked in order, the requested version skipped
  size_t positions;                   // adapter size: the requested version's table size
  AdapterRule rule;
};

bool FillArtStyleParserAdapter(SPSuiteFn* adapter, const void* found, int32_t version);
bool FillArtAdapter(SPSuiteFn* adapter, const void* found, int32_t version);
bool FillArtboardAdapter(SPSuiteFn* adapter, const void* found, int32_t version);
bool FillDictionaryAdapter(SPSuiteFn* adapter, const void* found, int32_t version);
bool FillDocumentAdapter(SPSuiteFn* adapter, const void* found, int32_t version);
bool FillCraftDocumentAdapter(SPSuiteFn* adapter, const void* found, int32_t version);
bool FillDocumentViewAdapter(SPSuiteFn* adapter, const void* found, int32_t version);
bool FillGradientAdapter(SPSuiteFn* adapter, const void* found, int32_t version);
bool FillPathStyleAdapter(SPSuiteFn* adapter, const void* found, int32_t version);
bool FillPathAdapter(SPSuiteFn* adapter, const void* found, int32_t version);
bool FillCraftPathAdapter(SPSuiteFn* adapter, const void* found, int32_t version);
bool FillPlacedAdapter(SPSuiteFn* adapter, const void* found, int32_t version);
bool FillRasterizeAdapter(SPSuiteFn* adapter, const void* found, int32_t version);
bool FillUndoAdapter(SPSuiteFn* adapter, const void* found, int32_t version);

inline constexpr int32_t kArtStyleParserVersions[] = {9, 8};
inline constexpr int32_t kArtVersions[] = {21, 20, 19};
inline constexpr int32_t kArtboardVersions[] = {9, 8, 6, 5, 4, 3};
inline constexpr int32_t kDictionaryVersions[] = {10, 9, 8};
inline constexpr int32_t kDocumentVersions[] = {21, 20, 19, 16};
inline constexpr int32_t kDocumentViewVersions[] = {16, 15, 14, 13};
inline constexpr int32_t kGradientVersions[] = {11, 9};
inline constexpr int32_t kPathStyleVersions[] = {14, 13};
inline constexpr int32_t kPathVersions[] = {13, 12};
inline constexpr int32_t kPlacedVersions[] = {11, 10, 9};
inline constexpr int32_t kRasterizeVersions[] = {12, 11};
inline constexpr int32_t kUndoVersions[] = {12, 10, 9, 8};

inline constexpr CompatibleSuite kArtStyleParserCompatible{kAIArtStyleParserSuite, 8, kArtStyleParserVersions,
                                                           kAIArtStyleParserSuiteCount8, FillArtStyleParserAdapter};
inline constexpr CompatibleSuite kArtCompatible{kAIArtSuite, 19, kArtVersions, kAIArtSuiteCount19, FillArtAdapter};
inline constexpr CompatibleSuite kArtboardCompatible{kAIArtboardSuite, 3, kArtboardVersions, kAIArtboardSuiteCount3,
                                                     FillArtboardAdapter};
inline constexpr CompatibleSuite kDictionaryCompatible{kAIDictionarySuite, 8, kDictionaryVersions,
                                                       kAIDictionarySuiteCount8, FillDictionaryAdapter};
inline constexpr CompatibleSuite kDocumentCompatible{kAIDocumentSuite, 16, kDocumentVersions, kAIDocumentSuiteCount16,
                                                     FillDocumentAdapter};
inline constexpr CompatibleSuite kCraftDocumentCompatible{kAIDocumentSuite, 16, kDocumentVersions,
                                                          kAIDocumentSuiteCount16, FillCraftDocumentAdapter};
inline constexpr CompatibleSuite kDocumentViewCompatible{kAIDocumentViewSuite, 13, kDocumentViewVersions,
                                                         kAIDocumentViewSuiteCount13, FillDocumentViewAdapter};
inline constexpr CompatibleSuite kGradientCompatible{kAIGradientSuite, 9, kGradientVersions, kAIGradientSuiteCount9,
                                                     FillGradientAdapter};
inline constexpr CompatibleSuite kPathStyleCompatible{kAIPathStyleSuite, 13, kPathStyleVersions,
                                                      kAIPathStyleSuiteCount13, FillPathStyleAdapter};
inline constexpr CompatibleSuite kPathCompatible{kAIPathSuite, 12, kPathVersions, kAIPathSuiteCount12, FillPathAdapter};
inline constexpr CompatibleSuite kCraftPathCompatible{kAIPathSuite, 12, kPathVersions, kAIPathSuiteCount12,
                                                      FillCraftPathAdapter};
inline constexpr CompatibleSuite kPlacedCompatible{kAIPlacedSuite, 9, kPlacedVersions, kAIPlacedSuiteCount9,
                                                   FillPlacedAdapter};
inline constexpr CompatibleSuite kRasterizeCompatible{kAIRasterizeSuite, 11, kRasterizeVersions,
                                                      kAIRasterizeSuiteCount11, FillRasterizeAdapter};
inline constexpr CompatibleSuite kUndoCompatible{kAIUndoSuite, 8, kUndoVersions, kAIUndoSuiteCount8, FillUndoAdapter};

// Acquires `name` at `requested`; on 'S!Fd' walks the kind's list and, at the first version the
// host has, fills `adapter` (kind.positions entries) and hands it out as *out. 'PARM' without a
// host call when `name` is not the kind's suite.
ASErr AcquireCompatibleSuite(const SPBasicSuite* basic, const char* name, int32_t requested,
                             const CompatibleSuite& kind, const void** out, int32_t* obtained, SPSuiteFn* adapter);

}  // namespace pexa
