/*
 * Drives the document model directly: placing, moving, deleting, duplicating and selecting art,
 * then undo and redo. Art is addressed by id and looked up again through art(), which answers null
 * once the art is gone. The undo tests put their edits between BeginTransaction and EndTransaction
 * and compare whole DocumentState values, so a leftover outside the edited art shows up too.
 */
#include <gtest/gtest.h>

#include "simhost/document/document.h"
#include "simhost/io/document_json.h"

namespace {
using namespace simhost;

// Lists the direct children in stacking order, topmost first, so one comparison checks both
// membership and order. The container must be live, since its lookup is not checked.
std::vector<std::string> Names(const Document& doc, ArtId container) {
  std::vector<std::string> names;
  for (ArtId id : doc.art(container)->children()) names.push_back(doc.art(id)->name);
  return names;
}

// A refused placement comes back as None and is left unnamed, because there is no art to write to.
ArtId Named(Document& doc, ArtKind kind, const std::string& name, Place place, ArtId target = ArtId::None) {
  ArtId id = doc.NewArt(kind, place, target);
  if (id != ArtId::None) doc.art(id)->name = name;
  return id;
}

TEST(DocumentEdit, PlacesArtRelativeToItsTarget) {
  auto doc = Document::New();
  // Each layer owns a group that holds its art. Art made without a target lands in the current
  // layer's group, as b does here.
  ArtId root = doc->layer(doc->currentLayer())->group;
  ArtId b = Named(*doc, ArtKind::Path, "b", Place::InsideTop);
  Named(*doc, ArtKind::Path, "a", Place::Above, b);
  Named(*doc, ArtKind::Path, "c", Place::Below, b);
  Named(*doc, ArtKind::Path, "d", Place::InsideBottom, root);
  Named(*doc, ArtKind::Path, "top", Place::InsideTop, root);
  // The order grows from b to a b, a b c and a b c d, and last top goes in front of them.
  EXPECT_EQ(Names(*doc, root), (std::vector<std::string>{"top", "a", "b", "c", "d"}));

  // What cannot be placed so.
  ArtId compound = Named(*doc, ArtKind::CompoundPath, "cp", Place::InsideBottom);
  // A compound path refuses a group but takes a path, as the last check shows. The others fail on
  // a path used as a container, a place beside the layer's group, a place beside no target, and an
  // id that names no art.
  EXPECT_EQ(doc->NewArt(ArtKind::Group, Place::InsideTop, compound), ArtId::None);
  EXPECT_EQ(doc->NewArt(ArtKind::Path, Place::InsideTop, b), ArtId::None);
  EXPECT_EQ(doc->NewArt(ArtKind::Path, Place::Above, root), ArtId::None);
  EXPECT_EQ(doc->NewArt(ArtKind::Path, Place::Above), ArtId::None);
  EXPECT_EQ(doc->NewArt(ArtKind::Path, Place::InsideTop, static_cast<ArtId>(9999)), ArtId::None);
  EXPECT_NE(doc->NewArt(ArtKind::Path, Place::InsideTop, compound), ArtId::None);
}

TEST(DocumentEdit, MovesKeepOrderAndRefuseLoops) {
  auto doc = Document::New();
  ArtId root = doc->layer(doc->currentLayer())->group;
  ArtId g = Named(*doc, ArtKind::Group, "g", Place::InsideBottom);
  ArtId a = Named(*doc, ArtKind::Path, "a", Place::InsideBottom);
  ArtId b = Named(*doc, ArtKind::Path, "b", Place::InsideBottom);
  ArtId c = Named(*doc, ArtKind::Path, "c", Place::InsideBottom);

  // Taking a out of g a b c moves c from index 3 to 2, so a position worked out before the removal
  // would be one too far.
  EXPECT_TRUE(doc->Move(a, Place::Below, c));  // from before its place in the same container
  EXPECT_EQ(Names(*doc, root), (std::vector<std::string>{"g", "b", "c", "a"}));
  EXPECT_TRUE(doc->Move(a, Place::Above, g));
  EXPECT_EQ(Names(*doc, root), (std::vector<std::string>{"a", "g", "b", "c"}));
  EXPECT_TRUE(doc->Move(b, Place::InsideTop, g));
  // A move into a group has to update the parent link as well as the child lists, and the layer
  // must still be found from the new place.
  EXPECT_EQ(doc->art(b)->parent(), g);
  EXPECT_EQ(doc->LayerOf(b), doc->currentLayer());

  ArtId inner = Named(*doc, ArtKind::Group, "inner", Place::InsideTop, g);
  // These moves would break the tree: g inside its own descendant, g beside itself, and the
  // layer's group inside its own child. The name check after them shows that g kept its contents.
  EXPECT_FALSE(doc->Move(g, Place::InsideTop, inner));
  EXPECT_FALSE(doc->Move(g, Place::Above, g));
  EXPECT_FALSE(doc->Move(root, Place::InsideTop, g));
  EXPECT_EQ(Names(*doc, g), (std::vector<std::string>{"inner", "b"}));
}

TEST(DocumentEdit, DeletedArtAndLayersLeaveNoValidHandles) {
  auto doc = Document::New();
  ArtId g = Named(*doc, ArtKind::Group, "g", Place::InsideTop);
  ArtId inside = Named(*doc, ArtKind::Path, "p", Place::InsideTop, g);
  // Deleting a group takes its contents along, so both ids stop resolving, and later calls with
  // the dead id answer false.
  EXPECT_TRUE(doc->Delete(g));
  EXPECT_EQ(doc->art(g), nullptr);
  EXPECT_EQ(doc->art(inside), nullptr);
  EXPECT_FALSE(doc->Delete(g));
  EXPECT_FALSE(doc->Move(g, Place::InsideTop, doc->layer(doc->currentLayer())->group));

  LayerId second = doc->AddLayer("Second", 0);
  ArtId onSecond = Named(*doc, ArtKind::Path, "s", Place::InsideTop, doc->layer(second)->group);
  ArtId secondGroup = doc->layer(second)->group;
  // A layer's group cannot be deleted as art; it goes with its layer, along with the art inside.
  EXPECT_FALSE(doc->Delete(secondGroup));
  // Made current first, so that deleting the layer forces the document to fall back to another
  // one, the first that remains.
  EXPECT_TRUE(doc->SetCurrentLayer(second));
  EXPECT_TRUE(doc->DeleteLayer(second));
  EXPECT_EQ(doc->layer(second), nullptr);
  EXPECT_EQ(doc->art(onSecond), nullptr);
  EXPECT_EQ(doc->art(secondGroup), nullptr);
  EXPECT_EQ(doc->currentLayer(), doc->layers().front().id);
}

TEST(DocumentEdit, DuplicatesAreDeepAndIndependent) {
  auto doc = Document::New();
  ArtId g = Named(*doc, ArtKind::Group, "g", Place::InsideTop);
  ArtId p = Named(*doc, ArtKind::Path, "p", Place::InsideTop, g);
  doc->art(p)->segments = {Segment::Corner({1, 2}), Segment::Corner({3, 4})};
  doc->art(p)->dictionary = Dictionary{{"k", std::string("v")}};

  ArtId copy = doc->Duplicate(g, Place::Above, g);
  ASSERT_NE(copy, ArtId::None);
  ArtId copiedPath = doc->art(copy)->children().at(0);
  // The copied child needs an id of its own and a parent link to the copied group, not to g.
  EXPECT_NE(copiedPath, p);
  EXPECT_EQ(doc->art(copiedPath)->parent(), copy);
  EXPECT_EQ(doc->art(copiedPath)->segments, doc->art(p)->segments);
  EXPECT_EQ(doc->art(copiedPath)->dictionary, doc->art(p)->dictionary);
  // Only the copy is changed here. The original still reading {1, 2} and "v" proves that neither
  // the segments nor the dictionary are shared.
  doc->art(copiedPath)->segments[0].p = {9, 9};
  (*doc->art(copiedPath)->dictionary)["k"] = std::string("changed");
  EXPECT_EQ(doc->art(p)->segments[0].p, (Point{1, 2}));
  EXPECT_EQ(std::get<std::string>(doc->art(p)->dictionary->at("k")), "v");
  // Into itself: the copy is taken before it is placed.
  ArtId nested = doc->Duplicate(g, Place::InsideBottom, g);
  // g goes from one child to two, while the copy has just the one that g held before, so it does
  // not contain itself.
  EXPECT_EQ(doc->art(g)->children().size(), 2u);
  EXPECT_EQ(doc->art(nested)->children().size(), 1u);
}

TEST(DocumentEdit, SelectingArtSelectsItsContentsAndAnchors) {
  auto doc = Document::New();
  ArtId g = Named(*doc, ArtKind::Group, "g", Place::InsideTop);
  ArtId p = Named(*doc, ArtKind::Path, "p", Place::InsideTop, g);
  ArtId other = Named(*doc, ArtKind::Path, "o", Place::InsideTop);
  doc->art(p)->segments = {Segment::Corner({0, 0}), Segment::Corner({1, 1})};
  doc->SetSelected(other, true);
  // Selecting the group reaches the path inside it and that path's anchors, whose selection
  // becomes 1.
  doc->SetSelected(g, true);
  EXPECT_TRUE(doc->art(g)->selected);
  EXPECT_TRUE(doc->art(p)->selected);
  EXPECT_EQ(doc->art(p)->segments[1].selection, 1);
  doc->DeselectAll();
  // Walks all the art, not just the group, because other was selected on its own.
  doc->ForEachArt([](const Art& a) { EXPECT_FALSE(a.selected) << a.name; });
  EXPECT_EQ(doc->art(p)->segments[1].selection, 0);
}

// A document with something of everything, built through the model.
std::unique_ptr<Document> Sample() {
  auto doc = Document::New();
  CustomColorId spot = doc->AddCustomColor({"Spot", CustomColor::Model::Cmyk, {0, 1, 0, 0}});
  ArtId g = Named(*doc, ArtKind::Group, "g", Place::InsideTop);
  ArtId p = Named(*doc, ArtKind::Path, "p", Place::InsideTop, g);
  Art& a = *doc->art(p);
  // The middle segment has handles apart from its anchor, so the compared JSON covers a curve as
  // well as corners.
  a.segments = {Segment::Corner({0, 0}), {{10, 0}, {5, -5}, {15, 5}}, Segment::Corner({10, 10})};
  a.closed = true;
  a.style().fillPaint = true;
  a.style().fill = Color::Custom(spot, 0.25);
  // Stored as an integer; the undo test overwrites it with a double, so the value's type has to
  // come back too.
  a.dictionary = Dictionary{{"n", int32_t{3}}};
  // q stays outside the group, which gives the undo test something to move into it.
  Named(*doc, ArtKind::Path, "q", Place::Below, g);
  return doc;
}

TEST(DocumentUndo, UndoRestoresAChangedDocumentExactlyAndRedoReapplies) {
  auto doc = Sample();
  const DocumentState before = doc->state();
  const std::string beforeText = WriteDocumentJson(*doc);
  // Looked up before the edits, since p is deleted below and its id is needed afterwards.
  ArtId g = doc->FindByName("g").at(0), p = doc->FindByName("p").at(0), q = doc->FindByName("q").at(0);

  doc->BeginTransaction();
  // p is edited before it is deleted, so undo must bring back its contents from the start of the
  // transaction, not those it had when it was deleted.
  doc->art(p)->segments[1].out = {99, 99};
  doc->art(p)->style().strokeWidth = 7;
  (*doc->art(p)->dictionary)["n"] = 4.5;
  doc->art(g)->opacity = 0.5;
  ASSERT_TRUE(doc->Move(q, Place::InsideTop, g));
  ASSERT_TRUE(doc->Delete(p));
  LayerId added = doc->AddLayer("Added", 0);
  doc->SetCurrentLayer(added);
  doc->AddCustomColor({"Other", CustomColor::Model::Rgb, {1, 0, 0, 0}});
  doc->artboards().push_back({"Second", {0, 10, 10, 0}});
  doc->rulerOrigin() = {5, 5};
  doc->SetUndoTexts("Undo Edit", "Redo Edit");
  EXPECT_TRUE(doc->EndTransaction());
  const DocumentState after = doc->state();
  ASSERT_NE(before, after);
  EXPECT_EQ(*doc->history().UndoText(), "Undo Edit");

  EXPECT_TRUE(doc->Undo());
  EXPECT_EQ(doc->state(), before);
  EXPECT_EQ(WriteDocumentJson(*doc), beforeText);
  ASSERT_NE(doc->art(p), nullptr);  // a handle of deleted art is good again
  EXPECT_EQ(doc->layer(added), nullptr);
  EXPECT_EQ(*doc->history().RedoText(), "Redo Edit");
  // The single entry is used up. Building the sample outside a transaction recorded nothing that
  // could still be undone.
  EXPECT_FALSE(doc->Undo());

  EXPECT_TRUE(doc->Redo());
  EXPECT_EQ(doc->state(), after);
  EXPECT_EQ(doc->art(p), nullptr);
  EXPECT_FALSE(doc->Redo());

  // New art after an undo never takes an id that an undo or redo could bring back.
  EXPECT_TRUE(doc->Undo());
  ArtId fresh = doc->NewArt(ArtKind::Path, Place::InsideTop);
  EXPECT_FALSE(before.arts.contains(fresh));
  EXPECT_FALSE(after.arts.contains(fresh));
}

TEST(DocumentUndo, TransactionsRecordOnlyChangesAndCanBeReverted) {
  auto doc = Sample();
  doc->BeginTransaction();
  doc->SetUndoTexts("Undo Nothing", "Redo Nothing");
  // Setting undo texts is no change to the document, so no entry is made.
  EXPECT_FALSE(doc->EndTransaction());
  EXPECT_EQ(doc->history().UndoCount(), 0u);

  const DocumentState before = doc->state();
  doc->BeginTransaction();
  ASSERT_TRUE(doc->Delete(doc->FindByName("g").at(0)));
  doc->RevertTransaction();
  EXPECT_EQ(doc->state(), before);
  // Reverting restores the state but leaves the transaction open, so the rename below still
  // belongs to it.
  EXPECT_TRUE(doc->history().InTransaction());
  doc->art(doc->FindByName("q").at(0))->name = "renamed";
  // Undo ends the open transaction first, so the change is one entry that it then undoes.
  EXPECT_TRUE(doc->Undo());
  EXPECT_EQ(doc->state(), before);
  // This transaction set no texts, and those of the earlier, unrecorded one must not carry over.
  EXPECT_EQ(*doc->history().RedoText(), "");
  // A new change drops what could have been redone.
  doc->BeginTransaction();
  doc->art(doc->FindByName("q").at(0))->hidden = true;
  EXPECT_TRUE(doc->EndTransaction());
  EXPECT_EQ(doc->history().RedoCount(), 0u);
}

}  // namespace
