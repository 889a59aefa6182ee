#include "simhost/ui/plugin_art_edits.h"

#include "simhost/document/plugin_arts.h"
#include "simhost/suites/plugin_groups.h"

namespace simhost {

namespace {

bool Apply(Document& doc, ArtId art, const PluginArtUserEdit& edit) {
  if (edit.kind == PluginArtUserEdit::kDelete) return doc.Delete(art);
  const ArtId group = PluginEditGroup(doc, art);
  if (group == ArtId::None) return false;
  if (edit.kind == PluginArtUserEdit::kAddEditChild) {
    const ArtId made = doc.NewArt(ArtKind::Path, Place::InsideBottom, group);
    if (made == ArtId::None) return false;
    doc.art(made)->segments = {Segment::Corner(edit.to)};
    return true;
  }
  const Art* g = std::as_const(doc).art(group);
  if (g->children().empty() || std::as_const(doc).art(g->children()[0])->kind() != ArtKind::Path) return false;
  Art& path = *doc.art(g->children()[0]);
  if (edit.kind == PluginArtUserEdit::kAddAnchor) {
    path.segments.push_back(Segment::Corner(edit.to));
    return true;
  }
  if (edit.anchor >= path.segments.size()) return false;
  Segment& s = path.segments[edit.anchor];
  const Point by{edit.to.x - s.p.x, edit.to.y - s.p.y};
  s.p = edit.to;
  s.in = {s.in.x + by.x, s.in.y + by.y};
  s.out = {s.out.x + by.x, s.out.y + by.y};
  return true;
}

}  // namespace

bool EditPluginArtAsUser(Host& host, ArtId art, const PluginArtUserEdit& edit) {
  if (!host.HasDocument()) return false;
  Document& doc = host.CurrentDocument();
  const Art* a = std::as_const(doc).art(art);
  if (a == nullptr || !a->IsPluginArt()) return false;
  PluginGroups& groups = host.Service<PluginGroups>();
  groups.Watch(host, doc);
  doc.BeginTransaction();
  groups.userEditing = true;
  const bool done = Apply(doc, art, edit);
  groups.userEditing = false;
  doc.EndTransaction();
  if (done) {
    host.Notify("AI Art Properties Changed Notifier");
    groups.SendUpdates(host);
  }
  return done;
}

}  // namespace simhost
