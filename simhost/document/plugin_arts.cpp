#include "simhost/document/plugin_arts.h"

namespace simhost {

namespace {

ArtId ChildAt(const Document& doc, ArtId pluginArt, size_t index) {
  const Art* a = doc.art(pluginArt);
  if (a == nullptr || !a->IsPluginArt() || a->children().size() <= index) return ArtId::None;
  return a->children()[index];
}

}  // namespace

ArtId PluginEditGroup(const Document& doc, ArtId pluginArt) { return ChildAt(doc, pluginArt, 0); }
ArtId PluginResultGroup(const Document& doc, ArtId pluginArt) { return ChildAt(doc, pluginArt, 1); }

ArtId PluginArtAround(const Document& doc, ArtId id) {
  const Art* a = doc.art(id);
  if (a == nullptr) return ArtId::None;
  for (const Art* parent = doc.art(a->parent()); parent != nullptr; parent = doc.art(parent->parent()))
    if (parent->IsPluginArt()) return parent->id();
  return ArtId::None;
}

ArtId ExpandPluginArt(Document& doc, ArtId id) {
  const ArtId result = PluginResultGroup(doc, id);
  if (result == ArtId::None) return ArtId::None;
  if (!doc.Move(result, Place::Above, id)) return ArtId::None;
  if (const Art* a = doc.art(id); a != nullptr && !a->name.empty()) doc.art(result)->name = a->name;
  if (!doc.Delete(id)) return ArtId::None;
  return result;
}

}  // namespace simhost
