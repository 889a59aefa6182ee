// "Get Version" and "Get Host Session": the build facts and the host process's identity.
#pragma once
#include <string>

#include "sdk/ai_messages.h"

namespace pexa {

// The version of this build, as Get Version answers it and as the start-up tag logs it.
inline constexpr char kVersionText[] = "1.0.53";
inline constexpr char kVersionTagLine[] = "PexaRurVersionTag=1.0.53";

// Ignores its inputs; always succeeds with the same reply.
ASErr HandleGetVersion(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);

// Answers the host process's id and creation time, or an error envelope; always returns 0.
ASErr HandleGetHostSession(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
// The successful reply of this run, empty until the first; a member of core's record of the run,
// so each run of the plug-in computes it again.
std::string& AnsweredHostSession();
// Forgets the answered session, as a new run of the plug-in does.
void ResetHostSession();

}  // namespace pexa
