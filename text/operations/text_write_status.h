// What a format or edit request did to the document, for the error reply of Text Operations:
// "writeAttempted" (the document may have been changed), "rolledBack" (it was brought back and
// the text verified) and "cleanupFailed" (a backup duplicate could not be deleted).
#pragma once

namespace pexa {

struct TextWriteStatus {
  bool writeAttempted = false;
  bool rolledBack = false;
  bool cleanupFailed = false;
};

}  // namespace pexa
