// The host's annotators: plug-in drawings over the document view, each active or not, and the
// view rectangles the plug-ins invalidated, in order.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "sdk/ai_messages.h"
#include "sdk/ai_view_geometry.h"

struct AIAnnotatorOpaque {
  std::string name;
  SPPluginRef plugin = nullptr;
  bool active = true;
};

namespace simhost {

struct Invalidation {
  AIDocumentViewHandle view = nullptr;
  AIRect rect{};
};

struct Annotators {
  std::vector<std::unique_ptr<AIAnnotatorOpaque>> all;
  std::vector<Invalidation> invalidations;

  AIAnnotatorOpaque* Find(AIAnnotatorHandle h) {
    for (auto& a : all)
      if (a.get() == h) return a.get();
    return nullptr;
  }
  AIAnnotatorOpaque* Named(const std::string& name) {
    for (auto& a : all)
      if (a->name == name) return a.get();
    return nullptr;
  }
};

}  // namespace simhost
