#include "simhost/messages.h"

#include <algorithm>
#include <iterator>

namespace simhost {
namespace {
SPMessageData HeaderFor(Host& host, WithBasic basic) { return host.Header(basic == WithBasic::kYes); }
}  // namespace

ASErr SendToolMessage(Host& host, const char* selector, const ToolEvent& event, WithBasic basic) {
  AIToolMessage message{};
  message.d = HeaderFor(host, basic);
  message.tool = event.tool;
  message.cursor = event.cursor;
  message.pressure = event.pressure;
  message.modifiers = event.modifiers;
  message.clickCount = event.clickCount;
  return host.Send(kCallerAITool, selector, &message);
}

ASErr SendTimerMessage(Host& host, AITimerHandle timer, WithBasic basic) {
  AITimerMessage message{};
  message.d = HeaderFor(host, basic);
  message.timer = timer;
  return host.Send(kCallerAITimer, "AI Go Timer", &message);
}

ASErr SendNotifierMessage(Host& host, AINotifierHandle notifier, const char* type, const void* notifyData,
                          WithBasic basic) {
  AINotifierMessage message{};
  message.d = HeaderFor(host, basic);
  message.notifier = notifier;
  message.type = type;
  message.notifyData = notifyData;
  return host.Send(kCallerAINotifier, "AI Notify", &message);
}

ASErr SendMenuMessage(Host& host, const char* selector, AIMenuItemHandle item, WithBasic basic) {
  AIMenuMessage message{};
  message.d = HeaderFor(host, basic);
  message.menuItem = item;
  return host.Send(kCallerAIMenu, selector, &message);
}

ASErr SendAnnotationMessage(Host& host, const char* selector, const AnnotationRequest& request, WithBasic basic) {
  AIAnnotatorMessage message{};
  message.d = HeaderFor(host, basic);
  message.annotator = request.annotator;
  message.view = request.view;
  message.port = request.port;
  message.drawer = request.drawer;
  std::copy(std::begin(request.invalidationRect), std::end(request.invalidationRect), message.invalidationRect);
  return host.Send(kCallerAIAnnotation, selector, &message);
}

ASErr SendPluginGroupMessage(Host& host, const char* selector, const PluginGroupNotice& notice, WithBasic basic) {
  AIPluginGroupMessage message{};
  message.d = HeaderFor(host, basic);
  message.entry = notice.entry;
  message.art = notice.art;
  message.code = notice.code;
  message.time = notice.time;
  return host.Send(kCallerAIPluginGroup, selector, &message);
}

}  // namespace simhost
