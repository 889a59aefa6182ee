// The host's tool messages of the two selection tools: titles in the current language, the
// selection of a tool, its options, the cursor and the press, drags and release of a session.
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "artwork/art/documents.h"
#include "core/errors.h"
#include "core/locale/locale_record.h"
#include "core/suites/suite_handles.h"
#include "core/suites/suite_ref.h"
#include "core/ui_language.h"
#include "core/versioned_calls/tool_calls.h"
#include "host_services/services.h"
#include "platform/win32.h"
#include "tools/marquee/direct_marquee.h"
#include "tools/services.h"
#include "tools/settings/tool_settings.h"

namespace pexa {
namespace {

constexpr char kSelect[] = "AI Select";
constexpr char kReselect[] = "AI Reselect";
constexpr char kEditOptions[] = "AI Edit Options";
constexpr char kDeselect[] = "AI Deselect";
constexpr char kTrackCursor[] = "AI Track Cursor";
constexpr char kMouseDown[] = "AI Mouse Down";
constexpr char kMouseDrag[] = "AI Mouse Drag";
constexpr char kMouseUp[] = "AI Mouse Up";
// IDC_SIZEALL and IDC_CROSS by number: the wide form whatever the build's character set.
constexpr WORD kSizeAllCursor = 32646;
constexpr WORD kCrossCursor = 32515;

bool ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

void LocalizeToolTexts() {
  try {
    LoadUiLocale();
    ToolSuiteHandle tools(NativeHostBasicSuite());
    for (size_t index = 0; index < 2; ++index) {
      const AIToolHandle tool = SelectionToolHandle(index);
      ThrowIfSdkError(SetToolTitle(tools, tool, SelectionToolTitle(index == 1).c_str()), "Localize tool title");
      ThrowIfSdkError(SetToolTooltip(tools, tool, SelectionToolTooltip(index == 1).c_str()), "Localize tool tooltip");
    }
  } catch (const std::exception& e) {
    ReportNativeHostError("ui.locale", e.what());
  }
}

// The move cursor over what a press would move, else the crosshair.
void TrackCursor(const AIToolMessage& message) {
  const DirectMarqueeState& m = MarqueeState();
  bool move = false;
  if (m.session.active) {
    move = m.session.moveMode;
  } else if (CurrentSelectionDocument() != nullptr && !ShiftDown() && IsSomeArtSelected()) {
    const AIArtHandle hit = HitTestSelectionGesture(Vec2(message.cursor.h, message.cursor.v));
    ArtSuiteRef arts(NativeHostBasicSuite());
    move = hit != nullptr && IsInsideFullySelectedArt(arts.art, hit);
  }
  SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(move ? kSizeAllCursor : kCrossCursor)));
}

void HandleSelectionToolEvent(const std::string& selector, const AIToolMessage& message, bool isLasso) {
  DirectMarqueeState& m = MarqueeState();
  try {
    if (selector == kSelect || (selector == kReselect && !m.toolSelected)) {
      LoadUiLocale();
      m.toolSelected = true;
      StopDirectMarquee();
      ReadMarqueeReference();
    } else if (selector == kEditOptions) {
      StopDirectMarquee();
      const bool before = CurrentToolSettings().preselectedReference;
      OpenToolSettingsDialog(isLasso);
      if (!CurrentToolSettings().preselectedReference) {
        ClearMarqueeReference();
      } else if (!before && m.toolSelected) {
        ReadMarqueeReference();
      }
    } else if (selector == kDeselect) {
      ResetDirectMarquee();
    } else if (selector == kTrackCursor) {
      TrackCursor(message);
    } else if (selector == kMouseDown) {
      LoadUiLocale();
      StartDirectMarquee(message, isLasso);
    } else if (selector == kMouseDrag || selector == kMouseUp) {
      if (!PollDirectMarquee()) return;
      UpdateDirectMarquee(Vec2(message.cursor.h, message.cursor.v));
      if (selector == kMouseUp) CommitDirectMarquee();
    }
  } catch (const std::bad_alloc&) {
    FailDirectMarquee(PickUiText("内存不足，无法完成本次选择或移动", "Insufficient memory to complete this selection or move"));
  } catch (const std::exception& e) {
    FailDirectMarquee(e.what());
  } catch (...) {
    FailDirectMarquee("Direct marquee failed; inspect PexaRur.log");
  }
}

}  // namespace

bool HandleSelectionToolMessage(const char* selector, AIToolMessage* message) {
  if (message == nullptr || message->tool == nullptr) return false;
  size_t index = 0;
  while (index < 2 && SelectionToolHandle(index) != message->tool) ++index;
  if (index == 2) return false;
  const std::string name = selector != nullptr ? selector : "";
  if (name == kSelect || name == kReselect || name == kEditOptions) LocalizeToolTexts();
  HandleSelectionToolEvent(name, *message, index == 1);
  return true;
}

}  // namespace pexa
