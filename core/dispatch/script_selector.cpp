#include "core/dispatch/script_selector.h"

#include <array>
#include <cstring>

#include "batch/batch_handlers.h"
#include "core/dispatch/app_context_scope.h"
#include "core/log.h"
#include "core/version/version_handlers.h"
#include "host_services/key_art_index.h"
#include "host_services/native_service_shell.h"
#include "prepress/prepress_handlers.h"
#include "text/text_handlers.h"
#include "tools/interactive_scene.h"
#include "tools/overlay.h"
#include "tools/selection_batch.h"

namespace pexa {
namespace {
constexpr bool kApp = true;
constexpr bool kNoApp = false;
constexpr bool kJson = true;
constexpr bool kText = false;

// The native-service shells enter the app context themselves, so their rows do not.
constexpr std::array<ScriptSelectorEntry, kScriptSelectorCount> kTable{{
    {"Host Capabilities", "native host capabilities", HandleHostCapabilitiesSelector, kNoApp, kJson},
    {"Host Context", "native host context", HandleHostContextSelector, kNoApp, kJson},
    {"Selection State", "lightweight selection state", HandleSelectionStateSelector, kNoApp, kJson},
    {"Selection Batch", "native batch selection", HandleSelectionBatch, kNoApp, kJson},
    {"Script Shortcuts", "script shortcut service", HandleScriptShortcutsSelector, kNoApp, kJson},
    {"Host Events", "native host events", HandleHostEventsSelector, kNoApp, kJson},
    {"Host UI", "native host UI", HandleHostUiSelector, kNoApp, kJson},
    {"Object Reference", "native object reference", HandleObjectReferenceSelector, kNoApp, kJson},
    {"Object Data", "native object data", HandleObjectDataSelector, kNoApp, kJson},
    {"Live Object", "native live object", HandleLiveObjectSelector, kNoApp, kJson},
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
    {"OCR Text", "ocr text", HandleOCRText, kApp, kJson},
    {"Text Operations", "text operations", HandleTextOperations, kApp, kJson},
    {"Palette Color", "palette color", HandlePaletteColor, kApp, kJson},
    {"Crop Masked Images", "crop masked images", HandleCropMaskedImages, kApp, kJson},
    {"Release Masks", "release masks", HandleReleaseMasks, kApp, kJson},
    {"Trap", "trap", HandleTrap, kApp, kJson},
    {"Bleed", "bleed", HandleBleed, kApp, kJson},
    {"Find Text", "find text", HandleFindText, kApp, kJson},
    {"Text Search", "native text search workflow", HandleTextSearch, kApp, kJson},
    {"Replace Text", "replace text", HandleReplaceText, kApp, kJson},
    {"VD Fill Batch", "vd fill batch", HandleVDFillBatch, kApp, kJson},
    {"Clone Batch", "clone batch", HandleCloneBatch, kApp, kJson},
    {"Transform Art", "transform art", HandleTransformArt, kApp, kJson},
}};

constexpr char kCannotEnterText[] = "Cannot enter Illustrator app context; inspect PexaRur.log";
constexpr char kCleanupFailedText[] = "Illustrator app context cleanup failed; inspect PexaRur.log";
}  // namespace

const ScriptSelectorEntry* ScriptSelectorTable() { return kTable.data(); }

const ScriptSelectorEntry* FindScriptSelector(const char* selector) {
  if (selector == nullptr) return nullptr;
  for (const ScriptSelectorEntry& entry : kTable)
    if (std::strcmp(entry.selector, selector) == 0) return &entry;
  return nullptr;
}

ASErr RunScriptSelector(SPBasicSuite* basic, SPPluginRef plugin, AIScriptMessage* message,
                        const ScriptSelectorEntry* entry, std::string& text, bool& success) {
  if (entry == nullptr || entry->handler == nullptr) return kBadParameterCode;
  AppContextScope scope;  // leaves the context on every path, an escaping exception included
  if (entry->enterAppContext) {
    ASErr code = scope.Enter(basic, plugin, WriteLogLine);
    if (code != kNoErr) {
      text = kCannotEnterText;
      success = false;
      return code;
    }
  }
  ASErr result = entry->handler(basic, message, text, success);
  ASErr leave = scope.Leave();
  if (result != kNoErr) return result;
  if (leave != kNoErr) {
    text = kCleanupFailedText;
    success = false;
    return leave;
  }
  return kNoErr;
}

}  // namespace pexa
