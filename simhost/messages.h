// Senders of the host messages other than script messages and start-up: each fills the message
// record as the host does and delivers it through Host::Send.
#pragma once
#include "sdk/ai_messages.h"
#include "simhost/host.h"

namespace simhost {

// Whether the header carries the basic suite; the host always sends it, tests may not.
enum class WithBasic { kYes, kNo };

struct ToolEvent {
  AIToolHandle tool = nullptr;
  AIRealPoint cursor{0, 0};
  double pressure = 1;
  uint32_t modifiers = 0;
  int32_t clickCount = 1;
};

ASErr SendToolMessage(Host& host, const char* selector, const ToolEvent& event, WithBasic basic = WithBasic::kYes);
ASErr SendTimerMessage(Host& host, AITimerHandle timer, WithBasic basic = WithBasic::kYes);
ASErr SendNotifierMessage(Host& host, AINotifierHandle notifier, const char* type, const void* notifyData = nullptr,
                          WithBasic basic = WithBasic::kYes);
ASErr SendMenuMessage(Host& host, const char* selector, AIMenuItemHandle item, WithBasic basic = WithBasic::kYes);

struct AnnotationRequest {
  AIAnnotatorHandle annotator = nullptr;
  AIDocumentViewHandle view = nullptr;
  AIPortRef port = nullptr;
  void* drawer = nullptr;
  double invalidationRect[4] = {0, 0, 0, 0};
};

// selector: "AI Draw" or "AI Invalidate" (or any other, as a host may send).
ASErr SendAnnotationMessage(Host& host, const char* selector, const AnnotationRequest& request,
                            WithBasic basic = WithBasic::kYes);

struct PluginGroupNotice {
  AIPluginGroupHandle entry = nullptr;
  AIArtHandle art = nullptr;
  int32_t code = 0;
  int32_t time = 0;
};

ASErr SendPluginGroupMessage(Host& host, const char* selector, const PluginGroupNotice& notice,
                             WithBasic basic = WithBasic::kYes);

}  // namespace simhost
