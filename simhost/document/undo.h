// Undo as a journal of changes. While a transaction is open, each object that changes (an art,
// a story, a gradient, a custom colour, or the document-wide settings) is kept as it was before
// its first change; when the transaction ends, the objects that really differ become one undo
// entry with its texts (none when nothing differs), so an entry holds what its transaction
// changed and ending one costs what it changed, not the document's size. Undo and redo swap an
// entry's objects with the document's.
//
// Each step still returns the whole document to a state it had: a change made outside any
// transaction (or in one ended silently) is kept, the same way, in the entries next to the
// document (the one undo steps over and the one redo steps over), so stepping back undoes it
// with that entry, as a snapshot of the whole document taken before the entry's transaction would.
#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "simhost/document/document_state.h"

namespace simhost {

// Some objects of a document as another state of it holds them: each id with its object there,
// or nothing when it did not exist there; and the settings, when they are among them.
struct Delta {
  std::unordered_map<ArtId, std::optional<Art>> arts;
  std::unordered_map<StoryId, std::optional<Story>> stories;
  std::unordered_map<GradientId, std::optional<Gradient>> gradients;
  std::unordered_map<CustomColorId, std::optional<CustomColor>> customColors;
  std::optional<DocumentSettings> settings;
  bool Empty() const {
    return arts.empty() && stories.empty() && gradients.empty() && customColors.empty() && !settings;
  }
};

class UndoHistory {
 public:
  bool InTransaction() const { return open_; }
  // Opens a transaction; an open one is ended first.
  void Begin(DocumentState& now);
  // The texts of the open transaction's entry ("" until set).
  void SetTexts(std::string undoText, std::string redoText);
  // Closes the open transaction; true when it recorded an entry.
  bool End(DocumentState& now);
  // Closes the open transaction without an entry of its own: its changes stay, and are undone
  // with the entry before it.
  void Drop();
  // Puts `now` back to the state the open transaction began with; it stays open.
  void Revert(DocumentState& now);
  // Steps back or forward one entry (an open transaction is ended first); false when none.
  bool Undo(DocumentState& now);
  bool Redo(DocumentState& now);

  // Called before an object of `now` changes, is made or is deleted: keeps what it is now where
  // a step back needs it. Nothing is kept while there is nothing to step over.
  void Keep(const DocumentState& now, ArtId id);
  void Keep(const DocumentState& now, StoryId id);
  void Keep(const DocumentState& now, GradientId id);
  void Keep(const DocumentState& now, CustomColorId id);
  void KeepSettings(const DocumentState& now);
  // What the open transaction's objects were when it began (empty when none is open).
  const Delta& Pending() const { return pending_; }

  const std::string& PendingUndoText() const { return undoText_; }
  const std::string& PendingRedoText() const { return redoText_; }
  size_t UndoCount() const { return undo_.size(); }
  size_t RedoCount() const { return redo_.size(); }
  // Texts of the entry that Undo (Redo) would step over; null when there is none.
  const std::string* UndoText() const { return undo_.empty() ? nullptr : &undo_.back().undoText; }
  const std::string* RedoText() const { return redo_.empty() ? nullptr : &redo_.back().redoText; }

 private:
  struct Entry {
    Delta changes;  // the objects as the state to return to holds them
    std::string undoText;
    std::string redoText;
  };
  template <class Id>
  void KeepObject(const DocumentState& now, Id id);
  // The entries next to the document (the top of each stack), which keep what a change made
  // outside a transaction replaces.
  template <class F>
  void ForNeighbours(F f);
  bool open_ = false;
  Delta pending_;
  std::string undoText_;
  std::string redoText_;
  std::vector<Entry> undo_;
  std::vector<Entry> redo_;
};

}  // namespace simhost
