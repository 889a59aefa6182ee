// Handles for suites whose calls change form between versions: each walks its own version
// list, newest first, and keeps the host's table at the version obtained.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "sdk/ai_messages.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_gradient.h"
#include "sdk/suites/ai_unicode_string.h"

namespace pexa {

class SuiteHandle {
 public:
  SuiteHandle(const SuiteHandle&) = delete;
  SuiteHandle& operator=(const SuiteHandle&) = delete;

  const SPBasicSuite* Basic() const { return basic_; }
  const void* Table() const { return table_; }
  // The table read as its header's struct, where the header gives one.
  template <class Suite>
  const Suite* As() const {
    return static_cast<const Suite*>(table_);
  }
  int32_t Version() const { return version_; }

 protected:
  SuiteHandle() = default;
  ~SuiteHandle() = default;
  // Walks `versions` of `name`; false when none was obtained. `diagnostic`, when given, gets
  // " vN=CODE" for each failed version, with "(null)" when no table came back.
  bool Walk(const SPBasicSuite* basic, const char* name, std::initializer_list<int32_t> versions,
            std::string* diagnostic);
  // Releases (name, version) when a table is held; the fields are kept.
  void ReleaseHeld(const char* name);

  const SPBasicSuite* basic_ = nullptr;
  const void* table_ = nullptr;
  int32_t version_ = 0;
};

// "AI Tool Suite" 19, 18, 17, 16; throws "AI Tool Suite unavailable: vN=CODE(null)...".
class ToolSuiteHandle : public SuiteHandle {
 public:
  explicit ToolSuiteHandle(const SPBasicSuite* basic);
  ~ToolSuiteHandle();

  // Registers a tool with the record form of the obtained version (core/versioned_calls/).
  ASErr AddTool(SPPluginRef self, const char* name, const char* title, const char* tooltip, int32_t iconId,
                int32_t darkIconId, int16_t sameGroupTool, int16_t sameToolsetTool, int32_t options,
                AIToolHandle* tool) const;
};

// "AI Isolation Mode" 6, 5; throws "AI Isolation Mode unavailable: vN=CODE(null)...".
class IsolationModeSuiteHandle : public SuiteHandle {
 public:
  explicit IsolationModeSuiteHandle(const SPBasicSuite* basic);
  ~IsolationModeSuiteHandle();
};

// "AI Preference Suite" 7, 6; throws "AI Preference Suite v7/v6 unavailable".
class PreferenceSuiteHandle : public SuiteHandle {
 public:
  explicit PreferenceSuiteHandle(const SPBasicSuite* basic);
  ~PreferenceSuiteHandle();
};

// "AI Gradient Suite" 11, 9, acquired on demand; a version without its look-up function is
// refused.
class GradientSuiteHandle : public SuiteHandle {
 public:
  GradientSuiteHandle() = default;
  ~GradientSuiteHandle() { Release(); }
  // 0 at once when already holding through the same basic suite, 'PARM' through another.
  ASErr Acquire(const SPBasicSuite* basic);
  void Release();
};

// Looks a gradient up by name; 'PARM' without a host call on an empty handle.
ASErr LookUpGradient(const GradientSuiteHandle& handle, AIUnicodeStringHandle name, AIGradientHandle* gradient);

}  // namespace pexa
