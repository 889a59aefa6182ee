/*
 * Pins down the table that maps script selectors to handlers. One pass over the rows looks each
 * one up and sorts its selector into sets by flag and handler, which are then compared with
 * complete expected lists. Adding a row or changing a flag therefore means updating the lists
 * here. Failed lookups and a pair of rows sharing one handler are checked last.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "plugin/selector_table.h"

namespace {
using pexa::FindScriptSelector;
using pexa::ScriptSelectorEntry;

TEST(ScriptSelectorTable, FindsEachRowByItsExactSelector) {
  const ScriptSelectorEntry* table = pexa::ScriptSelectorTable();
  std::set<std::string> selectors, outsideContext, plainText, built;
  for (size_t i = 0; i < pexa::kScriptSelectorCount; ++i) {
    // Compares addresses, not contents, so the lookup must return this very row. If two rows had
    // the same selector, at least one of them would fail here.
    EXPECT_EQ(FindScriptSelector(table[i].selector), &table[i]) << table[i].selector;
    // A row without a handler is still found by its selector; it is only left out of this set.
    if (table[i].handler != nullptr) built.insert(table[i].selector);
    selectors.insert(table[i].selector);
    if (!table[i].enterAppContext) outsideContext.insert(table[i].selector);
    if (!table[i].resultIsJson) plainText.insert(table[i].selector);
  }
  // A set drops duplicates, so equal sizes prove that every selector is unique.
  EXPECT_EQ(selectors.size(), pexa::kScriptSelectorCount);
  EXPECT_EQ(outsideContext, (std::set<std::string>{"Host Capabilities", "Host Context", "Selection State",
                                                   "Selection Batch", "Script Shortcuts", "Host Events", "Host UI",
                                                   "Object Reference", "Object Data", "Live Object", "Get Version",
                                                   "Get Host Session", "Prepress Capabilities"}));
  EXPECT_EQ(plainText,
            (std::set<std::string>{"Get Key Art Index", "Draw Rectangle", "Show Overlay", "Clear Overlay"}));
  // The other rows answer "Not implemented" until their commands are built.
  EXPECT_EQ(built, (std::set<std::string>{"Host Capabilities", "Host Context", "Selection State", "Selection Batch",
                                          "Script Shortcuts",
                                          "Host Events", "Host UI", "Object Reference", "Object Data", "Live Object",
                                          "Interactive Scene",
                                          "Get Version", "Get Host Session", "Prepress Capabilities",
                                          "Underbase Workflow", "Bleed Outline", "Trap Workflow", "UV Workflow",
                                          "Barcode Text", "Trap", "Bleed", "Get Key Art Index", "Draw Rectangle",
                                          "Query Art", "Get Bounds", "Path Snapshot", "Draw Batch", "Palette Color",
                                          "Clone Batch", "Transform Art", "Text Operations", "Find Text",
                                          "Replace Text", "Text Search", "Show Overlay", "Clear Overlay",
                                          "Raster Levels", "Crop Masked Images", "Smart Group", "Release Masks",
                                          "VD Fill Batch", "OCR Text"}));

  // These are near misses: wrong case, a trailing space, empty text and a bare prefix. None may
  // match, so the lookup neither trims, folds case nor accepts partial names.
  for (const char* unknown : {"get version", "Get Version ", "", "Get"})
    EXPECT_EQ(FindScriptSelector(unknown), nullptr);
  // A null selector must give a null result and not be read as text.
  EXPECT_EQ(FindScriptSelector(nullptr), nullptr);

  // Two selectors share one handler but keep separate rows, so the log can still tell which one
  // was called.
  const ScriptSelectorEntry* alias = FindScriptSelector("Draw Rectangle");
  ASSERT_NE(alias, nullptr);
  EXPECT_STREQ(alias->logName, "get key art index alias");
  EXPECT_EQ(alias->handler, FindScriptSelector("Get Key Art Index")->handler);
}

}  // namespace
