#include "host_services/key_art_index.h"

#include "core/dispatch/not_implemented.h"

namespace pexa {

ASErr GetKeyArtIndex(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) { return AnswerNotImplemented(text); }

}  // namespace pexa
