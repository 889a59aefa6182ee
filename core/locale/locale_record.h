// The locale record "\PexaData\locale.json" in the user's Documents folder, which the panel
// writes to choose English or Chinese for the plug-in's own user interface.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace pexa {

inline constexpr size_t kMaxLocaleRecordBytes = 4096;

// Resets the UI language to Chinese, then sets it from the record. Never throws: a missing,
// unreadable or invalid record leaves Chinese, silently.
void LoadUiLocale();

// True for English. False when the file cannot be opened; throws on every other failure.
bool ReadLocaleRecord(const std::wstring& path);

// True for English, false for "zh-CN"; throws the reason for every other text.
bool ParseLocaleRecord(std::string_view text);

}  // namespace pexa
