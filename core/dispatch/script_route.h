// The route of "AI Script Message Caller" messages: selector lookup, handler, reply.
#pragma once
#include "core/dispatch/script_selector.h"

namespace pexa {

using ScriptSelectorLookup = const ScriptSelectorEntry* (*)(const char* selector);

// 0 once the reply is in the message's output string; the string binder's code (no reply) when
// the string suites cannot be bound, or the host's code when it refuses the reply.
ASErr RouteScriptMessage(SPBasicSuite* basic, SPPluginRef plugin, const char* selector, AIScriptMessage* message);
// The same with another table lookup.
ASErr RouteScriptMessageWith(ScriptSelectorLookup lookup, SPBasicSuite* basic, SPPluginRef plugin,
                             const char* selector, AIScriptMessage* message);

}  // namespace pexa
