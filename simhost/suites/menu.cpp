// "AI Menu Suite" 11 over the host's menus (simhost/ui/menus.h).
#include "sdk/suites/ai_menu.h"

#include "simhost/host.h"
#include "simhost/suites/unicode_strings.h"
#include "simhost/ui/menus.h"

namespace simhost {
namespace {
Menus& All() { return Host::Current().Service<Menus>(); }
UnicodeStrings& Strings() { return Host::Current().Service<UnicodeStrings>(); }

ASErr AddMenuItem(SPPluginRef self, const char* name, const AIPlatformAddMenuItemDataUS* data, int32_t options,
                  AIMenuItemHandle* item) {
  if (item == nullptr) return kBadParameterCode;
  *item = nullptr;
  if (name == nullptr || data == nullptr || data->groupName == nullptr || !Strings().Valid(data->itemText))
    return kBadParameterCode;
  if (All().Group(data->groupName) == nullptr || All().Named(name) != nullptr) return kBadParameterCode;
  if (const ASErr fault = All().Due(MenuCall::kAddItem)) return fault;
  auto record = std::make_unique<HostMenuItem>();
  record->name = name;
  record->group = data->groupName;
  record->text = Strings().Text(data->itemText);
  record->options = options;
  record->owner = self;
  *item = record->handle();
  All().items.push_back(std::move(record));
  return kNoErr;
}

ASErr AddMenuGroupAsSubMenu(const char* name, int32_t options, AIMenuItemHandle parent, AIMenuGroup* group) {
  if (group == nullptr) return kBadParameterCode;
  *group = nullptr;
  if (name == nullptr || All().Find(parent) == nullptr || All().Group(name) != nullptr) return kBadParameterCode;
  if (const ASErr fault = All().Due(MenuCall::kAddSubmenuGroup)) return fault;
  auto record = std::make_unique<HostMenuGroup>();
  record->name = name;
  record->options = options;
  record->parent = parent;
  *group = record->handle();
  All().groups.push_back(std::move(record));
  return kNoErr;
}

ASErr RemoveMenuItem(AIMenuItemHandle item) {
  HostMenuItem* record = All().Find(item);
  if (record == nullptr) return kBadParameterCode;
  if (const ASErr fault = All().Due(MenuCall::kRemoveItem)) return fault;
  std::erase_if(All().items, [record](const auto& each) { return each.get() == record; });
  return kNoErr;
}

template <MenuCall Call, bool Enabled>
ASErr SetEnabled(AIMenuItemHandle item) {
  HostMenuItem* record = All().Find(item);
  if (record == nullptr) return kBadParameterCode;
  if (const ASErr fault = All().Due(Call)) return fault;
  record->enabled = Enabled;
  return kNoErr;
}

ASErr CheckItem(AIMenuItemHandle item, ASBoolean checked) {
  HostMenuItem* record = All().Find(item);
  if (record == nullptr) return kBadParameterCode;
  if (const ASErr fault = All().Due(MenuCall::kCheck)) return fault;
  record->checked = checked != 0;
  return kNoErr;
}

ASErr CountMenuItems(int32_t* count) {
  if (count == nullptr) return kBadParameterCode;
  if (const ASErr fault = All().Due(MenuCall::kCount)) return fault;
  *count = static_cast<int32_t>(All().items.size());
  return kNoErr;
}

ASErr GetNthMenuItem(int32_t index, AIMenuItemHandle* item) {
  if (item == nullptr || index < 0 || static_cast<size_t>(index) >= All().items.size()) return kBadParameterCode;
  if (const ASErr fault = All().Due(MenuCall::kNthItem)) return fault;
  *item = All().items[static_cast<size_t>(index)]->handle();
  return kNoErr;
}

ASErr GetItemCmd(AIMenuItemHandle item, int16_t* cmdChar, int16_t* modifiers) {
  HostMenuItem* record = All().Find(item);
  if (record == nullptr || cmdChar == nullptr || modifiers == nullptr) return kBadParameterCode;
  if (const ASErr fault = All().Due(MenuCall::kCommandShortcut)) return fault;
  *cmdChar = record->cmdChar;
  *modifiers = record->cmdModifiers;
  return kNoErr;
}

ASErr GetItemFunctionKey(AIMenuItemHandle item, int16_t* fkey, int16_t* modifiers) {
  HostMenuItem* record = All().Find(item);
  if (record == nullptr || fkey == nullptr || modifiers == nullptr) return kBadParameterCode;
  if (const ASErr fault = All().Due(MenuCall::kFunctionKey)) return fault;
  *fkey = record->functionKey;
  *modifiers = record->functionKeyModifiers;
  return kNoErr;
}
}  // namespace

void InstallMenuSuite(Host& host) {
  const AIMenuSuite suite{AddMenuItem,
                          AddMenuGroupAsSubMenu,
                          RemoveMenuItem,
                          SetEnabled<MenuCall::kEnable, true>,
                          SetEnabled<MenuCall::kDisable, false>,
                          CheckItem,
                          CountMenuItems,
                          GetNthMenuItem,
                          GetItemCmd,
                          GetItemFunctionKey};
  host.Suites().OfferStruct(kAIMenuSuite, kAIMenuSuiteVersion, suite);
}

}  // namespace simhost
