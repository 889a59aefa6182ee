// The user's edits of plugin art as steps (simhost/ui/plugin_art_edits.h).
#include <cmath>
#include <string>

#include "simhost/steps.h"
#include "simhost/ui/plugin_art_edits.h"

namespace simhost {

void StepRunner::RunLiveEdit(const Json& step, int lineNumber) {
  constexpr char kForm[] =
      "a liveEdit step names plugin art and has one of \"moveAnchor\": INDEX with \"to\": [x, y], "
      "\"addAnchor\": [x, y], \"addEditChild\": [x, y] or \"delete\": true";
  auto fail = [&] { throw StepError("step " + std::to_string(lineNumber) + ": " + kForm); };
  const Json& name = *step.Find("liveEdit");
  if (!name.IsString() || !host_.HasDocument()) fail();
  auto point = [&](const Json* at) {
    if (at == nullptr || !at->IsArray() || at->AsArray().size() != 2 || !at->AsArray()[0].IsNumber() ||
        !at->AsArray()[1].IsNumber() || !std::isfinite(at->AsArray()[0].AsNumber()) ||
        !std::isfinite(at->AsArray()[1].AsNumber()))
      fail();
    return Point{at->AsArray()[0].AsNumber(), at->AsArray()[1].AsNumber()};
  };
  PluginArtUserEdit edit;
  size_t members = 2;
  if (const Json* i = step.Find("moveAnchor")) {
    if (!i->IsNumber() || i->AsNumber() < 0 || i->AsNumber() != std::floor(i->AsNumber())) fail();
    edit.kind = PluginArtUserEdit::kMoveAnchor;
    edit.anchor = static_cast<size_t>(i->AsNumber());
    edit.to = point(step.Find("to"));
    members = 3;
  } else if (const Json* at = step.Find("addAnchor")) {
    edit.kind = PluginArtUserEdit::kAddAnchor;
    edit.to = point(at);
  } else if (const Json* child = step.Find("addEditChild")) {
    edit.kind = PluginArtUserEdit::kAddEditChild;
    edit.to = point(child);
  } else if (const Json* del = step.Find("delete")) {
    if (!del->IsBool() || !del->AsBool()) fail();
    edit.kind = PluginArtUserEdit::kDelete;
  } else {
    fail();
  }
  if (step.AsObject().size() != members) fail();
  const Document& doc = host_.CurrentDocument();
  ArtId found = ArtId::None;
  doc.ForEachArt([&](const Art& a) {
    if (found == ArtId::None && a.IsPluginArt() && a.name == name.AsString()) found = a.id();
  });
  if (found == ArtId::None) throw StepError("step " + std::to_string(lineNumber) + ": no plugin art is named " + name.AsString());
  if (!EditPluginArtAsUser(host_, found, edit)) fail();
}

}  // namespace simhost
