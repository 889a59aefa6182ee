// Plugin art in a document's tree (simhost/document/plugin_art.h): its edit and result groups,
// the plugin art that art lies in, and the plain art it leaves when expanded.
#pragma once
#include "simhost/document/document.h"

namespace simhost {

// The edit group (first child) and result group (second child) of plugin art; None otherwise.
ArtId PluginEditGroup(const Document& doc, ArtId pluginArt);
ArtId PluginResultGroup(const Document& doc, ArtId pluginArt);
// The innermost plugin art whose edit or result group holds `id` (at any depth); None for art
// outside every plugin art and for plugin art itself.
ArtId PluginArtAround(const Document& doc, ArtId id);
// Replaces plugin art by its result group, which becomes a plain group in its place; the plugin
// art goes. None when `id` is no plugin art.
ArtId ExpandPluginArt(Document& doc, ArtId id);

}  // namespace simhost
