// "AI Unicode String Suite": host Unicode strings (UTF-16 code units inside).
//
// The plug-in presents every host version to its string wrapper in the version-8 layout below.
// Version 9 inserts two functions at positions 31 and 32; version 10 also inserts one at 10 and
// one at 14 (so its positions 33 and 34 are version 9's 31 and 32). Positions are 0-based.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIUnicodeStringSuite "AI Unicode String Suite"
enum {
  kAIUnicodeStringSuiteVersion8 = 8,
  kAIUnicodeStringSuiteVersion9 = 9,
  kAIUnicodeStringSuiteVersion10 = 10,
  kUnicodeStringV8Count = 38,
  kUnicodeStringV9Count = 40,
  kUnicodeStringV10Count = 42,
};

typedef struct AIUnicodeStringOpaque* AIUnicodeStringHandle;
typedef uint16_t ASUnicode;

// The version-8 layout.
typedef struct AIUnicodeStringSuite {
  ASErr (*New)(AIUnicodeStringHandle* out);                                          // 0
  ASErr (*NewFromUTF8)(AIUnicodeStringHandle* out, const char* text, size_t bytes);  // 1
  ASErr (*NewFromUTF16)(AIUnicodeStringHandle* out, const ASUnicode* text, size_t units);  // 2
  ASErr (*NewCopy)(AIUnicodeStringHandle* out, AIUnicodeStringHandle source);        // 3
  ASErr (*Dispose)(AIUnicodeStringHandle string);                                     // 4
  ASErr (*Assign)(AIUnicodeStringHandle target, AIUnicodeStringHandle source);       // 5
  ASErr (*AssignUTF8)(AIUnicodeStringHandle target, const char* text, size_t bytes); // 6
  ASErr (*AssignUTF16)(AIUnicodeStringHandle target, const ASUnicode* text, size_t units);  // 7
  ASErr (*Length)(AIUnicodeStringHandle string, size_t* units);                      // 8: UTF-16 units
  ASErr (*IsEmpty)(AIUnicodeStringHandle string, ASBoolean* empty);                  // 9
  ASErr (*Clear)(AIUnicodeStringHandle string);                                       // 10
  ASErr (*UTF8Length)(AIUnicodeStringHandle string, size_t* bytes);                  // 11
  // 12: copies at most `capacity` bytes (no terminator added); `written` gets the full length.
  ASErr (*GetUTF8)(AIUnicodeStringHandle string, char* buffer, size_t capacity, size_t* written);
  // 13: a view of the UTF-16 units, valid until the string changes.
  ASErr (*GetUTF16)(AIUnicodeStringHandle string, const ASUnicode** units, size_t* count);
  ASErr (*Append)(AIUnicodeStringHandle target, AIUnicodeStringHandle source);       // 14
  ASErr (*AppendUTF8)(AIUnicodeStringHandle target, const char* text, size_t bytes); // 15
  ASErr (*Compare)(AIUnicodeStringHandle a, AIUnicodeStringHandle b, int32_t* order);  // 16
  ASErr (*CompareNoCase)(AIUnicodeStringHandle a, AIUnicodeStringHandle b, int32_t* order);  // 17
  // 18/19: unit index of the first/last occurrence at or after/before `from`; SIZE_MAX if none.
  ASErr (*Find)(AIUnicodeStringHandle string, AIUnicodeStringHandle needle, size_t from, size_t* at);
  ASErr (*FindLast)(AIUnicodeStringHandle string, AIUnicodeStringHandle needle, size_t from, size_t* at);
  ASErr (*Substring)(AIUnicodeStringHandle string, size_t at, size_t count, AIUnicodeStringHandle* out);  // 20
  ASErr (*Erase)(AIUnicodeStringHandle string, size_t at, size_t count);            // 21
  ASErr (*Insert)(AIUnicodeStringHandle string, size_t at, AIUnicodeStringHandle source);  // 22
  ASErr (*Replace)(AIUnicodeStringHandle string, size_t at, size_t count, AIUnicodeStringHandle source);  // 23
  ASErr (*UnitAt)(AIUnicodeStringHandle string, size_t at, ASUnicode* unit);        // 24
  ASErr (*ToLower)(AIUnicodeStringHandle string);                                     // 25: ASCII letters
  ASErr (*ToUpper)(AIUnicodeStringHandle string);                                     // 26: ASCII letters
  ASErr (*Hash)(AIUnicodeStringHandle string, uint64_t* hash);                       // 27
  ASErr (*NewFromPlatform)(AIUnicodeStringHandle* out, const char* text, size_t bytes);  // 28: Latin-1
  ASErr (*GetPlatform)(AIUnicodeStringHandle string, char* buffer, size_t capacity, size_t* written);  // 29
  ASErr (*Swap)(AIUnicodeStringHandle a, AIUnicodeStringHandle b);                  // 30
  ASErr (*Resize)(AIUnicodeStringHandle string, size_t units, ASUnicode fill);      // 31
  ASErr (*StartsWith)(AIUnicodeStringHandle string, AIUnicodeStringHandle prefix, ASBoolean* yes);  // 32
  ASErr (*EndsWith)(AIUnicodeStringHandle string, AIUnicodeStringHandle suffix, ASBoolean* yes);    // 33
  ASErr (*CodePointCount)(AIUnicodeStringHandle string, size_t* count);             // 34
  ASErr (*EqualsUTF8)(AIUnicodeStringHandle string, const char* text, size_t bytes, ASBoolean* yes);  // 35
  ASErr (*Trim)(AIUnicodeStringHandle string);                                        // 36: blanks at both ends
  ASErr (*IsValid)(AIUnicodeStringHandle string, ASBoolean* valid);                  // 37
} AIUnicodeStringSuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIUnicodeStringSuite) == kUnicodeStringV8Count * sizeof(SPSuiteFn),
              "the version-8 layout has 38 positions");
#endif
