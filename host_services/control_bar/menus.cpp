/*
 * Builds and tracks the popup menus of the bar. Each Show function takes a MenuSnapshot, builds a
 * menu held by an OwnedMenu, waits in Track for the picked id, destroys the menu, stops on 0 and
 * checks the snapshot before it acts on the pick. Ids link picks to actions: those from
 * kFirstMenuCommandId on are looked up in maps or an option list, while those from kControlIdBase
 * on name a control by its index. The overflow menu keeps its maps in the native UI state, and a
 * button menu fills a map given by its caller.
 */
#include "host_services/control_bar/menus.h"

#include <string>
#include <vector>

#include "core/errors.h"
#include "core/json/json_writer.h"
#include "core/ui_language.h"
#include "core/wide_text.h"
#include "host_services/control_bar/input_parts.h"
#include "host_services/control_bar/layout.h"
#include "host_services/control_bar/state.h"
#include "host_services/control_bar/value_display.h"
#include "host_services/control_bar/values.h"
#include "host_services/host_ui/config.h"
#include "host_services/host_ui/command_queue.h"
#include "host_services/host_ui/state.h"
#include "host_services/services.h"
#include "host_services/window_text.h"
#include "platform/utf8.h"

namespace pexa {
namespace {

constexpr char kMoreChanged[] = "Toolbar or document changed; open More again";
constexpr char kMenuChanged[] = "Toolbar or document changed; open the menu again";

// A menu text as the platform's WCHAR text (UTF-16 on Windows, 32-bit units on the stand-in).
std::wstring Wide(const std::u16string& text) {
#ifdef _WIN32
  return std::wstring(text.begin(), text.end());
#else
  return ToWide(pexa_utf8::Utf16ToUtf8(text));
#endif
}

// What a menu was opened over; a pick made after any of it changed is refused, since the menu
// runs a message loop in which panels, timers and notifiers keep working.
class MenuSnapshot {
 public:
  MenuSnapshot() : revision_(NativeUi().revision), owner_(NativeUi().owner) {
    TrackCurrentDocument();
    documentId_ = CurrentDocumentId();
  }
  void RequireUnchanged(const char* message) const {
    // The document is tracked again here, as in the constructor, before its id is compared with
    // the one noted when the menu opened.
    TrackCurrentDocument();
    RequireOrThrow(NativeUi().revision == revision_ && NativeUi().owner == owner_ && CurrentDocumentId() == documentId_,
                   message);
  }

 private:
  uint64_t revision_;
  std::string owner_;
  std::string documentId_;
};

// A popup menu destroyed on every path.
class OwnedMenu {
 public:
  explicit OwnedMenu(HMENU menu) : menu_(menu) {}
  OwnedMenu(const OwnedMenu&) = delete;
  OwnedMenu& operator=(const OwnedMenu&) = delete;
  ~OwnedMenu() {
    if (menu_ != nullptr) DestroyMenu(menu_);
  }
  HMENU get() const { return menu_; }
  // Hands the menu to the caller and empties the holder, so the destructor does not destroy it a
  // second time.
  HMENU release() {
    HMENU menu = menu_;
    menu_ = nullptr;
    return menu;
  }

 private:
  HMENU menu_;
};

OwnedMenu CreateMenuOrThrow(const char* failure) {
  HMENU menu = CreatePopupMenu();
  RequireOrThrow(menu != nullptr, failure);
  return OwnedMenu(menu);
}

// `id` is pointer-sized because AppendMenuW takes a submenu's handle in the same argument when
// MF_POPUP is set. A failure throws, and the callers' OwnedMenu then destroys the half-built menu.
void Append(HMENU menu, UINT flags, uintptr_t id, const std::u16string& text, const char* failure) {
  RequireOrThrow(AppendMenuW(menu, flags, id, Wide(text).c_str()) != FALSE, failure);
}

bool ControlEnabled(const JsonValue& control) { return OptionalBool(control, "enabled", true); }

bool CommandAvailable(const std::string& id) {
  const JsonValue* command = FindCurrentCommand(id);
  return command != nullptr && IsCommandAvailable(*command);
}

// The bottom-left (or bottom-right) corner of a window in screen coordinates.
POINT Anchor(HWND window, bool right) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return POINT{right ? rect.right : rect.left, rect.bottom};
}

// TPM_RETURNCMD makes TrackPopupMenu return the picked id instead of sending WM_COMMAND; 0 means
// that nothing was picked or that the call failed.
uint32_t Track(HMENU menu, UINT flags, POINT at) {
  return static_cast<uint32_t>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | flags, at.x, at.y, 0, ControlBar().window, nullptr));
}

HWND ControlWindow(size_t index) {
  const ControlBarState& bar = ControlBar();
  RequireOrThrow(index < bar.controlWindows.size(), "Unknown control");
  return bar.controlWindows[index];
}

// "Current: <value>" then the control's options, each applying its value.
HMENU BuildPresetSubmenu(const JsonValue& control, bool available, NativeUiState& ui) {
  OwnedMenu menu = CreateMenuOrThrow("Cannot create overflow presets");
  const JsonValue& value = RequireMember(control, "value");
  std::string current;
  if (AsJsonString(RequireMember(control, "type")) == "numberAction") {
    current = SerializeJson(value, 12);
    if (HasMember(control, "unit")) {
      current += ' ';
      current += AsJsonString(RequireMember(control, "unit"));
    }
  } else {
    const JsonItems& options = RequireMember(control, "options").items;
    // When no option matches this is -1, which must not be used as an index; the stored value is
    // then read as the text.
    const int chosen = ChosenOptionIndex(control);
    current = AsJsonString(chosen < 0 ? value : RequireMember(options[static_cast<size_t>(chosen)], "label"));
  }
  // The stored value comes first as an entry of its own, so it can be applied again even when no
  // option holds it.
  std::vector<std::pair<JsonValue, std::string>> entries{{value, PickUiText("当前值：", "Current: ") + current}};
  for (const JsonValue& option : RequireMember(control, "options").items)
    entries.emplace_back(RequireMember(option, "value"), AsJsonString(RequireMember(option, "label")));
  const std::string command = AsJsonString(RequireMember(control, "command"));
  for (const auto& [entryValue, label] : entries) {
    // The map's size numbers the entries over all submenus of one overflow menu: after a button
    // menu that took 1000 to 1002, the first preset gets 1003. Each id must therefore be added to
    // overflowCommands before the next is made.
    const uint32_t id = kFirstMenuCommandId + static_cast<uint32_t>(ui.overflowCommands.size());
    ui.overflowCommands[id] = command;
    // Only preset entries are put here, which is how ShowOverflowMenu tells a pick with a value
    // from a plain command.
    ui.overflowPresets[id] = entryValue;
    Append(menu.get(), available ? MF_STRING : MF_GRAYED, id, MenuLabelText(PickUiText("应用 ", "Apply ") + label),
           "Cannot add overflow preset");
  }
  return menu.release();
}

}  // namespace

HMENU BuildButtonMenu(const JsonValue& control, std::map<uint32_t, std::string>& ids) {
  OwnedMenu menu = CreateMenuOrThrow("Cannot create button menu");
  const bool enabled = ControlEnabled(control);
  for (const JsonValue& entry : RequireMember(control, "menu").items) {
    const std::string commandId = AsJsonString(entry);
    const JsonValue* command = FindCurrentCommand(commandId);
    RequireOrThrow(command != nullptr, "Unknown control command");
    // Counts on from what `ids` already holds, so the overflow menu can pass its shared map and a
    // single button an empty one.
    const uint32_t id = kFirstMenuCommandId + static_cast<uint32_t>(ids.size());
    ids[id] = commandId;
    const bool available = enabled && IsCommandAvailable(*command);
    Append(menu.get(), available ? MF_STRING : MF_GRAYED, id,
           MenuLabelText(AsJsonString(RequireMember(*command, "title"))), "Cannot add button menu action");
  }
  return menu.release();
}

HMENU BuildOverflowMenu() {
  NativeUiState& ui = NativeUi();
  // Emptied first, since the ids are numbered from the map's size and must start again at
  // kFirstMenuCommandId.
  ui.overflowCommands.clear();
  ui.overflowPresets.clear();
  OwnedMenu menu = CreateMenuOrThrow("Cannot create overflow menu");
  const std::vector<JsonValue>& controls = CurrentHostUiConfig().controls;
  // A separator is held back until another control follows. Separator, A, separator, separator, B
  // gives A, one line, B: a leading one finds `added` false, and a trailing one is never appended.
  bool separatorPending = false, added = false;
  for (size_t i = ControlBar().firstHiddenIndex; i < controls.size(); ++i) {
    const JsonValue& control = controls[i];
    const std::string type = AsJsonString(RequireMember(control, "type"));
    if (type == "separator") {
      separatorPending = added;
      continue;
    }
    const bool action = IsActionControl(control);
    if (!(action || type == "button" || type == "iconButton")) continue;
    if (separatorPending) Append(menu.get(), MF_SEPARATOR, 0, u"", "Cannot add separator");
    separatorPending = false;
    const bool available = ControlEnabled(control) && CommandAvailable(AsJsonString(RequireMember(control, "command")));
    const std::u16string text = MenuLabelText(AsJsonString(RequireMember(control, "label")));
    OwnedMenu submenu(HasMember(control, "menu") ? BuildButtonMenu(control, ui.overflowCommands)
                      : action                   ? BuildPresetSubmenu(control, available, ui)
                                                 : nullptr);
    // With MF_POPUP the argument is the submenu's handle; otherwise it is an id made from the
    // control's index, so control 3 gets 103.
    const uintptr_t item = submenu.get() != nullptr ? reinterpret_cast<uintptr_t>(submenu.get()) : kControlIdBase + i;
    // Until this succeeds `submenu` still owns its handle and destroys it if Append throws.
    Append(menu.get(), (available ? 0 : MF_GRAYED) | (submenu.get() != nullptr ? MF_POPUP : 0), item, text,
           "Cannot add overflow action");
    submenu.release();  // the menu owns it now
    added = true;
  }
  return menu.release();
}

void ShowOverflowMenu() {
  const MenuSnapshot snapshot;
  OwnedMenu menu(BuildOverflowMenu());
  // Copied because the shared maps can be cleared and filled again while the menu's message loop
  // runs.
  const std::map<uint32_t, std::string> commands = NativeUi().overflowCommands;
  const std::map<uint32_t, JsonValue> presets = NativeUi().overflowPresets;
  const uint32_t id = Track(menu.get(), 0, Anchor(ControlBar().overflowButton, false));
  DestroyMenu(menu.release());
  if (id == 0) return;
  snapshot.RequireUnchanged(kMoreChanged);
  const std::vector<JsonValue>& controls = CurrentHostUiConfig().controls;
  if (auto command = commands.find(id); command != commands.end()) {
    auto preset = presets.find(id);
    QueueNativeCommand(command->second, "controlBar", preset != presets.end() ? &preset->second : nullptr);
    if (preset == presets.end()) return;
    for (size_t i = 0; i < controls.size(); ++i)
      if (IsActionControl(controls[i]) && AsJsonString(RequireMember(controls[i], "command")) == command->second) {
        // The command queued above carries the value, so no parameterChanged event is published.
        SetControlValue(i, preset->second, false);
        RefreshControlValue(i);
        break;
      }
    return;
  }
  // For an id under 100 this unsigned subtraction wraps round, so the id itself is tested first
  // below.
  const size_t index = id - kControlIdBase;
  const bool known = id >= kControlIdBase && index < controls.size() &&
                     (AsJsonString(RequireMember(controls[index], "type")) == "button" ||
                      AsJsonString(RequireMember(controls[index], "type")) == "iconButton");
  RequireOrThrow(known, "Unknown overflow action");
  QueueNativeCommand(AsJsonString(RequireMember(controls[index], "command")), "controlBar", nullptr);
}

void ShowButtonMenu(size_t index) {
  const MenuSnapshot snapshot;
  std::map<uint32_t, std::string> ids;
  OwnedMenu menu(BuildButtonMenu(RequireBarControl(index, {"button", "iconButton"}), ids));
  const uint32_t id = Track(menu.get(), 0, Anchor(ControlWindow(index), false));
  DestroyMenu(menu.release());
  if (id == 0) return;
  snapshot.RequireUnchanged(kMenuChanged);
  auto command = ids.find(id);
  RequireOrThrow(command != ids.end(), "Unknown button menu action");
  QueueNativeCommand(command->second, "controlBar", nullptr);
}

void ShowInputPresets(size_t index) {
  const MenuSnapshot snapshot;
  const JsonValue& control = RequireUsableBarControl(index, {"numberAction", "choiceAction"});
  // Copied rather than referenced, since the configuration may be replaced in the message loop
  // before the picked entry is read.
  const JsonItems options = RequireMember(control, "options").items;
  const int chosen = ChosenOptionIndex(control);
  OwnedMenu menu = CreateMenuOrThrow("Cannot create input presets");
  for (size_t i = 0; i < options.size(); ++i)
    Append(menu.get(), static_cast<int>(i) == chosen ? MF_CHECKED : MF_STRING,
           kFirstMenuCommandId + i, MenuLabelText(AsJsonString(RequireMember(options[i], "label"))),
           "Cannot add input preset");
  const uint32_t id =
      Track(menu.get(), TPM_RIGHTALIGN, Anchor(GetDlgItem(ControlWindow(index), kInputArrowPart), true));
  DestroyMenu(menu.release());
  if (id == 0) return;
  snapshot.RequireUnchanged(kMenuChanged);
  // The lower bound is tested first, as the index is the id minus 1000: with three options, 1000
  // to 1002 pass and 1002 picks the third.
  RequireOrThrow(id >= kFirstMenuCommandId && id < kFirstMenuCommandId + options.size(), "Unknown input preset");
  SetControlValue(index, RequireMember(options[id - kFirstMenuCommandId], "value"), true);
  RefreshControlValue(index);
}

}  // namespace pexa
