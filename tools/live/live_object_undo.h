// The undo and redo texts of the live-object operations, set before each change.
#pragma once

namespace pexa {

struct LiveUndoTexts {
  const char* undo;
  const char* redo;
  const char* stage;
};
inline constexpr LiveUndoTexts kCreateLiveUndo{"创建佩克可编辑对象", "重做佩克可编辑对象", "Name live object undo"};
inline constexpr LiveUndoTexts kUpdateLiveUndo{"修改佩克对象", "重做修改佩克对象", "Name live update undo"};
inline constexpr LiveUndoTexts kExpandLiveUndo{"展开佩克对象", "重做展开佩克对象", "Name expand undo"};

// Through "AI Undo Suite" 8.
void NameLiveUndo(const LiveUndoTexts& texts);

}  // namespace pexa
