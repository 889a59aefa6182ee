#include "plugin/selector_table.h"

#include <array>
#include <cstring>

#include "core/dispatch/script_route.h"
#include "batch/services.h"
#include "core/version/version_handlers.h"
#include "host_services/services.h"
#include "prepress/services.h"
#include "text/services.h"
#include "tools/services.h"

namespace pexa {
namespace {
constexpr bool kApp = true;
constexpr bool kNoApp = false;
constexpr bool kJson = true;
constexpr bool kText = false;

// A row without a handler answers "Not implemented"; the comment names the entry point that will
// fill it. The native-service shells enter the app context themselves, so their rows do not.
constexpr std::array<ScriptSelectorEntry, kScriptSelectorCount> kTable{{
    {"Host Capabilities", "native host capabilities", NativeServiceEntry<"Host Capabilities">, kNoApp, kJson},
    {"Host Context", "native host context", NativeServiceEntry<"Host Context">, kNoApp, kJson},
    {"Selection State", "lightweight selection state", NativeServiceEntry<"Selection State">, kNoApp, kJson},
    {"Selection Batch", "native batch selection", HandleSelectionBatch, kNoApp, kJson},
    {"Script Shortcuts", "script shortcut service", NativeServiceEntry<"Script Shortcuts">, kNoApp, kJson},
    {"Host Events", "native host events", NativeServiceEntry<"Host Events">, kNoApp, kJson},
    {"Host UI", "native host UI", NativeServiceEntry<"Host UI">, kNoApp, kJson},
    {"Object Reference", "native object reference", NativeServiceEntry<"Object Reference">, kNoApp, kJson},
    {"Object Data", "native object data", NativeServiceEntry<"Object Data">, kNoApp, kJson},
    {"Live Object", "native live object", NativeServiceEntry<"Live Object">, kNoApp, kJson},
    {"Interactive Scene", "interactive scene", HandleInteractiveSceneSelector, kApp, kJson},
    {"Get Version", "get version", HandleGetVersion, kNoApp, kJson},
    {"Get Host Session", "get host session", HandleGetHostSession, kNoApp, kJson},
    {"Prepress Capabilities", "prepress capabilities", HandlePrepressCapabilities, kNoApp, kJson},
    {"Underbase Workflow", "craft workflow", HandleUnderbaseWorkflow, kApp, kJson},
    {"Bleed Outline", "generate bleed outline", HandleBleedOutline, kApp, kJson},
    {"Trap Workflow", "sampled trap workflow", HandleTrapWorkflow, kApp, kJson},
    {"UV Workflow", "UV workflow compatibility", HandleUVWorkflow, kApp, kJson},
    {"Barcode Text", "prepress barcode text", HandleBarcodeText, kApp, kJson},
    {"Get Key Art Index", "get key art index", GetKeyArtIndex, kApp, kText},
    {"Draw Rectangle", "get key art index alias", GetKeyArtIndex, kApp, kText},
    {"Show Overlay", "show overlay", HandleShowOverlay, kApp, kText},
    {"Clear Overlay", "clear overlay", HandleClearOverlay, kApp, kText},
    {"Query Art", "query art", HandleQueryArt, kApp, kJson},
    {"Smart Group", "smart group", HandleSmartGroup, kApp, kJson},
    {"Get Bounds", "get bounds", HandleGetBounds, kApp, kJson},
    {"Raster Levels", "raster levels", HandleRasterLevels, kApp, kJson},
    {"Path Snapshot", "batch path snapshot", HandlePathSnapshot, kApp, kJson},
    {"Draw Batch", "batch path creation", HandleDrawBatch, kApp, kJson},
    {"OCR Text", "ocr text", HandleOcrText, kApp, kJson},
    {"Text Operations", "text operations", HandleTextOperations, kApp, kJson},
    {"Palette Color", "palette color", HandlePaletteColor, kApp, kJson},
    {"Crop Masked Images", "crop masked images", CropMaskedImagesEntry, kApp, kJson},
    {"Release Masks", "release masks", HandleReleaseMasks, kApp, kJson},
    {"Trap", "trap", HandleTrapSelector, kApp, kJson},
    {"Bleed", "bleed", HandleBleedSelector, kApp, kJson},
    {"Find Text", "find text", HandleFindText, kApp, kJson},
    {"Text Search", "native text search workflow", HandleTextSearch, kApp, kJson},
    {"Replace Text", "replace text", HandleReplaceText, kApp, kJson},
    {"VD Fill Batch", "vd fill batch", HandleVdFillBatch, kApp, kJson},
    {"Clone Batch", "clone batch", HandleCloneBatch, kApp, kJson},
    {"Transform Art", "transform art", HandleTransformArt, kApp, kJson},
}};
}  // namespace

const ScriptSelectorEntry* ScriptSelectorTable() { return kTable.data(); }

const ScriptSelectorEntry* FindScriptSelector(const char* selector) {
  if (selector == nullptr) return nullptr;
  for (const ScriptSelectorEntry& entry : kTable)
    if (std::strcmp(entry.selector, selector) == 0) return &entry;
  return nullptr;
}

ASErr RouteScriptMessage(SPBasicSuite* basic, SPPluginRef plugin, const char* selector, AIScriptMessage* message) {
  return RouteScriptMessageWith(FindScriptSelector, basic, plugin, selector, message);
}

}  // namespace pexa
