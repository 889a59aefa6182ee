// The undo history keeps only what each transaction changed, yet every step must put the whole
// document back exactly where snapshots of the whole document would: random edits inside and
// outside transactions, silent and reverted transactions, undo and redo, each checked against
// a history of whole-document copies kept beside it.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "simhost/document/changes.h"
#include "simhost/document/document.h"

namespace {
using namespace simhost;

// The history as whole-document copies: a transaction keeps the document it began with.
struct Snapshots {
  // The document as it was when the open transaction began; empty while none is open.
  std::optional<DocumentState> begun;
  // Both stacks keep their newest entry at the back. The test moves states between them itself as
  // it undoes and redoes.
  std::vector<DocumentState> undo, redo;

  // Beginning while a transaction is open ends that one first, so its changes become an entry of
  // their own.
  void Begin(const Document& doc) {
    if (begun) End(doc);
    begun = doc.state();
  }
  // Records the starting state rather than the ending one, because that is where an undo returns.
  // Equal states record nothing and keep the redo stack, so edits that cancel out cost no redo
  // entries.
  bool End(const Document& doc) {
    if (!begun) return false;
    const bool changed = !(*begun == doc.state());
    if (changed) {
      undo.push_back(*begun);
      redo.clear();
    }
    begun.reset();
    return changed;
  }
};

// One seeded generator draws both the edits and the test's steps, so in the same build a seed
// replays the same sequence, and a failure can be found again by its seed and step.
class Edits {
 public:
  explicit Edits(unsigned seed) : random_(seed) {}

  // One change somewhere in the document, of any kind the model has.
  void Apply(Document& doc) {
    std::vector<ArtId> arts;
    // The ids are gathered before the edit, so that the tree does not change during the walk. With
    // no art left, some is None and the cases that need art do nothing.
    doc.ForEachArt([&](const Art& a) { arts.push_back(a.id()); });
    const ArtId some = arts.empty() ? ArtId::None : arts[Pick(arts.size())];
    switch (Pick(13)) {
      case 0: doc.NewArt(ArtKind::Path, Place::InsideTop); break;
      case 1: if (some != ArtId::None) doc.art(some)->name = "n" + std::to_string(Pick(4)); break;
      case 2: if (some != ArtId::None) doc.SetSelected(some, Pick(2) == 0); break;
      case 3: doc.DeselectAll(); break;
      // The result is dropped because a refusal is as useful as a change: the two histories must
      // agree either way.
      case 4: if (some != ArtId::None) static_cast<void>(doc.Delete(some)); break;
      case 5:
        // The second draw can hit the same art again, a move that is refused and changes nothing.
        if (some != ArtId::None && arts.size() > 1)
          static_cast<void>(doc.Move(some, Place::Above, arts[Pick(arts.size())]));
        break;
      case 6: {
        // The copy goes into a group made for it, so one edit both adds a container and fills it.
        ArtId group = doc.NewArt(ArtKind::Group, Place::InsideBottom);
        if (some != ArtId::None) static_cast<void>(doc.Duplicate(some, Place::InsideTop, group));
        break;
      }
      case 7:
        if (some != ArtId::None) {
          // These writes go through a plain reference and no call announces them, yet the history
          // has to pick them up.
          Art& a = *doc.art(some);
          a.segments.push_back(Segment::Corner({static_cast<double>(Pick(9)), 1}));
          a.style().strokeWidth = Pick(5);
        }
        break;
      case 8: doc.SetCurrentLayer(doc.AddLayer("L" + std::to_string(Pick(3)), Pick(3))); break;
      case 9: doc.settings().scale = 1 + Pick(3); break;
      case 10: doc.AddCustomColor({"c" + std::to_string(Pick(100000)), CustomColor::Model::Cmyk, {0, 1, 0, 0}}); break;
      case 11: {
        ArtId frame = doc.NewTextFrame(TextType::Point, Place::InsideTop, ArtId::None);
        // The text lives in a story that the frame refers to, so this changes a part of the
        // document outside the art itself.
        doc.story(doc.art(frame)->text().story)->Insert(0, u"ab", CharFeatures{});
        break;
      }
      case 12: if (some != ArtId::None) static_cast<void>(doc.CreateMask(some)); break;
    }
  }
  // Gives 0 to n - 1. n must be at least 1, since n - 1 would wrap round to the largest size_t for
  // 0.
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

 private:
  std::mt19937 random_;
};

TEST(UndoJournal, EveryStepReturnsTheWholeDocumentWhereSnapshotsWould) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    auto doc = Document::New();
    Snapshots snapshots;
    Edits edits(seed);
    for (int step = 0; step < 300; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      // Recorded transactions and undos each get two of the eight cases, the other kinds of step
      // one each.
      switch (edits.Pick(8)) {
        case 0:  // a transaction of a few changes, ended as a message ends
        case 1: {
          doc->BeginTransaction();
          snapshots.Begin(*doc);
          // Zero to three edits, so some transactions are empty and both histories must decline to
          // record them.
          for (size_t n = edits.Pick(4); n > 0; --n) edits.Apply(*doc);
          const bool recorded = doc->EndTransaction();
          ASSERT_EQ(recorded, snapshots.End(*doc));
          break;
        }
        case 2:  // a change outside any transaction (a test or a step editing the document)
          // No entry is made and redo stays. If an undo comes next, it must wipe this change
          // together with the last entry.
          edits.Apply(*doc);
          break;
        case 3: {  // a silent transaction: its changes stay and go with the entry before
          doc->BeginTransaction();
          snapshots.Begin(*doc);
          edits.Apply(*doc);
          doc->DropTransaction();
          // Forgets the start without recording it and leaves the redo stack alone, so a dropped
          // transaction must not clear the document's redo either.
          snapshots.begun.reset();
          break;
        }
        case 4: {  // a transaction reverted, then changed again
          doc->BeginTransaction();
          snapshots.Begin(*doc);
          edits.Apply(*doc);
          doc->RevertTransaction();
          // begun is still set, as a revert goes back to the start but does not end the
          // transaction; the next edit is measured from the same start.
          ASSERT_EQ(doc->state(), *snapshots.begun);
          ASSERT_FALSE(doc->TransactionChanges().art || doc->TransactionChanges().selection);
          edits.Apply(*doc);
          ASSERT_EQ(doc->EndTransaction(), snapshots.End(*doc));
          break;
        }
        case 5:
        case 6: {
          // Does nothing here, because each step has already closed its own transaction.
          snapshots.End(*doc);
          const bool expected = !snapshots.undo.empty();
          if (expected) {
            // Redo must come back to the state right now, not to the one the transaction ended
            // with, because changes made since outside transactions belong to it.
            snapshots.redo.push_back(doc->state());
            ASSERT_TRUE(doc->Undo());
            ASSERT_EQ(doc->state(), snapshots.undo.back());
            snapshots.undo.pop_back();
          } else {
            ASSERT_FALSE(doc->Undo());
          }
          break;
        }
        case 7: {
          snapshots.End(*doc);
          const bool expected = !snapshots.redo.empty();
          if (expected) {
            // The mirror of the undo case: a later undo must return to the state that this redo
            // left.
            snapshots.undo.push_back(doc->state());
            ASSERT_TRUE(doc->Redo());
            ASSERT_EQ(doc->state(), snapshots.redo.back());
            snapshots.redo.pop_back();
          } else {
            ASSERT_FALSE(doc->Redo());
          }
          break;
        }
      }
      // Comparing the depths after every step shows an extra entry, or a redo stack wrongly kept,
      // at the step that caused it.
      ASSERT_EQ(doc->history().UndoCount(), snapshots.undo.size());
      ASSERT_EQ(doc->history().RedoCount(), snapshots.redo.size());
    }
  }
}

// What a transaction changed, for the notifiers: the selection, the art, the key object, and
// nothing for a change undone inside the same transaction.
TEST(UndoJournal, TransactionChangesTellSelectionArtAndKeyApart) {
  auto doc = Document::New();
  const ArtId a = doc->NewArt(ArtKind::Path, Place::InsideTop);
  doc->art(a)->segments = {Segment::Corner({0, 0}), Segment::Corner({1, 1})};
  const ArtId b = doc->NewArt(ArtKind::Path, Place::InsideTop);
  // The cases start with a unselected and b selected, set up outside any transaction so that no
  // entry stands before theirs.
  doc->SetSelected(b, true);
  struct Case {
    const char* what;
    // Receives the ids of a and b in that order. Lambdas without captures convert to this plain
    // pointer.
    void (*change)(Document&, ArtId, ArtId);
    // A new key object counts as a selection change too, while deleting selected art counts as art
    // alone. Custom colours and ruler units also count as art.
    bool selection, art, key;
  } cases[] = {
      {"nothing", [](Document&, ArtId, ArtId) {}, false, false, false},
      {"a lookup for changing that changes nothing", [](Document& d, ArtId x, ArtId) { d.art(x); }, false, false, false},
      {"an anchor selected", [](Document& d, ArtId x, ArtId) { d.art(x)->segments[0].selection = 1; }, true, false, false},
      {"a name", [](Document& d, ArtId x, ArtId) { d.art(x)->name = "renamed"; }, false, true, false},
      {"a name changed and changed back", [](Document& d, ArtId x, ArtId) {
         d.art(x)->name = "other";
         // New art has an empty name, so this ends where it began although the art was written to
         // twice.
         d.art(x)->name = "";
       }, false, false, false},
      {"the selection and the geometry", [](Document& d, ArtId x, ArtId) {
         d.SetSelected(x, true);
         d.art(x)->segments[1].p = {5, 5};
       }, true, true, false},
      {"the key object", [](Document& d, ArtId, ArtId y) { d.settings().keyArt = y; }, true, false, true},
      {"new art, not selected", [](Document& d, ArtId, ArtId) { d.NewArt(ArtKind::Group, Place::InsideTop); }, false, true, false},
      {"new art, selected", [](Document& d, ArtId, ArtId) {
         d.SetSelected(d.NewArt(ArtKind::Group, Place::InsideTop), true);
       }, true, true, false},
      {"selected art deleted", [](Document& d, ArtId, ArtId y) { ASSERT_TRUE(d.Delete(y)); }, false, true, false},
      {"a custom colour", [](Document& d, ArtId, ArtId) { d.AddCustomColor({"Spot", CustomColor::Model::Cmyk, {}}); },
       false, true, false},
      {"the ruler units", [](Document& d, ArtId, ArtId) { d.settings().rulerUnits = 2; }, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc->BeginTransaction();
    c.change(*doc, a, b);
    const Changes changes = doc->TransactionChanges();
    EXPECT_EQ(changes.selection, c.selection);
    EXPECT_EQ(changes.art, c.art);
    EXPECT_EQ(changes.key, c.key);
    // key needs no term of its own, because the case that sets it expects selection as well.
    EXPECT_EQ(doc->EndTransaction(), c.selection || c.art);
    if (c.selection || c.art) {
      // Puts a and b back for the next case. The other cases recorded nothing, so an undo there
      // would find no entry.
      ASSERT_TRUE(doc->Undo());
    }
  }
}

}  // namespace
