// The script selector table and the call of one row's handler.
#pragma once
#include <cstddef>
#include <string>

#include "sdk/ai_messages.h"
#include "sdk/sp_basic.h"

namespace pexa {

// A selector handler: called with an empty result text and a false success flag; writes its JSON
// reply (rows with resultIsJson) or a plain message, sets success when the command succeeded,
// catches its own exceptions and returns 0 or a host code.
using ScriptSelectorHandler = ASErr (*)(SPBasicSuite* basic, AIScriptMessage* message, std::string& text,
                                        bool& success);

struct ScriptSelectorEntry {
  const char* selector;
  const char* logName;
  ScriptSelectorHandler handler;
  bool enterAppContext;
  bool resultIsJson;
};

inline constexpr std::size_t kScriptSelectorCount = 42;

// The rows in table order.
const ScriptSelectorEntry* ScriptSelectorTable();

// The first row whose selector equals `selector` byte for byte; null for none or a null selector.
const ScriptSelectorEntry* FindScriptSelector(const char* selector);

// Runs the row's handler, inside the host's app context when the row asks for it.
ASErr RunScriptSelector(SPBasicSuite* basic, SPPluginRef plugin, AIScriptMessage* message,
                        const ScriptSelectorEntry* entry, std::string& text, bool& success);

}  // namespace pexa
