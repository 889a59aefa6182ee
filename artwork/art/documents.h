// Which document is current, and which one the selection belongs to.
//
// Every function throws: a suite reference that cannot be acquired throws SuiteUnavailable
// before any query runs, and a failed query throws "<stage> (SDK <code>)". The references taken
// are released on every path.
#pragma once
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_document.h"

namespace pexa {

// The host's current document through the newest Document suite it has; null when none is open.
AIDocumentHandle GetCurrentDocument(const SPBasicSuite* basic);

// The current document when at least one document window is open; null without asking the
// Document suite when none is.
AIDocumentHandle GetSelectionDocument(const SPBasicSuite* basic);

// The current document through a Document suite in the version-16 layout (the craft workflows'
// holder): "读取当前文档 (SDK <code>)" when the host refuses, "请先打开 Illustrator 文档" when
// none is open.
AIDocumentHandle RequireCurrentDocument(const AIDocumentSuite* documentSuite);

// GetSelectionDocument with the basic suite stored at start-up; null while none is stored.
AIDocumentHandle CurrentSelectionDocument();

// The basic suite that CurrentSelectionDocument and the native selection reader use: stored by
// the start-up of the native services, cleared (null) when they stop. Kept in artwork's record
// of the run (artwork/artwork_run.cpp).
void StoreSelectionBasicSuite(const SPBasicSuite* basic);
const SPBasicSuite* StoredSelectionBasicSuite();

}  // namespace pexa
