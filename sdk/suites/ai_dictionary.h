// "AI Dictionary Suite": keyed entries of art and document dictionaries.
// Version 9 keeps the version-8 layout; version 10 inserts one function at position 2: version-8
// position p is its p + 1 from 2 on.
//
// A dictionary reference is counted: each one handed out (by the Art suite's GetDictionary, the
// Document suite's GetDictionary or a nested entry below) is given back with ReleaseDictionary.
// A reference to a dictionary whose art was disposed of answers 'PARM'. Reading an absent key
// answers 'PARM', reading an entry as another type 'TYPE'. String entries are UTF-8; a string read stays valid until the entry changes.
#pragma once
#include "sdk/ai_art_types.h"
#include "sdk/sp_basic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIDictionarySuite "AI Dictionary Suite"
enum {
  kAIDictionarySuiteVersion8 = 8,
  kAIDictionarySuiteVersion9 = 9,
  kAIDictionarySuiteVersion10 = 10,
  kAIDictionarySuiteCount8 = 44,  // positions of versions 8, 9
  kAIDictionarySuiteCount10 = 45,  // positions of version 10
  kDictionaryTypeErr = PEXA_FOURCC('T', 'Y', 'P', 'E'),
};

// Entry types (GetEntryType).
enum {
  kNoEntryType = 0,
  kIntegerEntryType = 1,
  kBooleanEntryType = 2,
  kRealEntryType = 3,
  kStringEntryType = 4,
  kDictionaryEntryType = 5,
};

typedef ASErr (*AIDictReleaseFn)(AIDictionaryRef dictionary);
typedef ASErr (*AIDictCountFn)(AIDictionaryRef dictionary, int32_t* count);
typedef ASErr (*AIDictAddRefFn)(AIDictionaryRef dictionary);
typedef ASErr (*AIDictNthKeyFn)(AIDictionaryRef dictionary, int32_t n, AIDictKey* key);
typedef ASErr (*AIDictEntryTypeFn)(AIDictionaryRef dictionary, AIDictKey key, int32_t* type);
typedef AIDictKey (*AIDictKeyFn)(const char* name);
typedef const char* (*AIDictKeyNameFn)(AIDictKey key);
typedef ASBoolean (*AIDictIsKnownFn)(AIDictionaryRef dictionary, AIDictKey key);
typedef ASErr (*AIDictDeleteFn)(AIDictionaryRef dictionary, AIDictKey key);
typedef ASErr (*AIDictGetIntegerFn)(AIDictionaryRef dictionary, AIDictKey key, int32_t* value);
typedef ASErr (*AIDictSetIntegerFn)(AIDictionaryRef dictionary, AIDictKey key, int32_t value);
typedef ASErr (*AIDictGetBooleanFn)(AIDictionaryRef dictionary, AIDictKey key, ASBoolean* value);
typedef ASErr (*AIDictSetBooleanFn)(AIDictionaryRef dictionary, AIDictKey key, ASBoolean value);
typedef ASErr (*AIDictGetRealFn)(AIDictionaryRef dictionary, AIDictKey key, double* value);
typedef ASErr (*AIDictSetRealFn)(AIDictionaryRef dictionary, AIDictKey key, double value);
typedef ASErr (*AIDictGetDictFn)(AIDictionaryRef dictionary, AIDictKey key, AIDictionaryRef* nested);
typedef ASErr (*AIDictNewDictFn)(AIDictionaryRef dictionary, AIDictKey key, AIDictionaryRef* nested);
typedef ASErr (*AIDictGetStringFn)(AIDictionaryRef dictionary, AIDictKey key, const char** value);
typedef ASErr (*AIDictSetStringFn)(AIDictionaryRef dictionary, AIDictKey key, const char* value);

// The version-8 layout.
typedef struct AIDictionarySuite {
  SPSuiteFn reserved0_1[2];
  AIDictReleaseFn ReleaseDictionary;  // 2
  AIDictCountFn CountEntries;  // 3
  AIDictAddRefFn Function4;  // 4: one more reference to give back
  AIDictNthKeyFn GetNthKey;  // 5: keys in name order
  AIDictEntryTypeFn GetEntryType;  // 6
  AIDictKeyFn KeyFromName;  // 7: null for a null or empty name
  AIDictKeyNameFn GetKeyName;  // 8
  AIDictIsKnownFn IsKnown;  // 9
  AIDictDeleteFn DeleteEntry;  // 10: 'PARM' when absent
  AIDictGetIntegerFn GetIntegerEntry;  // 11
  AIDictSetIntegerFn SetIntegerEntry;  // 12
  AIDictGetBooleanFn GetBooleanEntry;  // 13
  AIDictSetBooleanFn SetBooleanEntry;  // 14
  AIDictGetRealFn GetRealEntry;  // 15
  AIDictSetRealFn SetRealEntry;  // 16
  AIDictGetDictFn GetDictEntry;  // 17: a reference to the nested dictionary
  AIDictNewDictFn NewDictEntry;  // 18: an empty nested dictionary, replacing the entry
  SPSuiteFn reserved19_32[14];
  AIDictGetStringFn GetStringEntry;  // 33
  AIDictSetStringFn SetStringEntry;  // 34
  SPSuiteFn reserved35_43[9];
} AIDictionarySuite;

#ifdef __cplusplus
}
static_assert(sizeof(AIDictionarySuite) == kAIDictionarySuiteCount8 * sizeof(SPSuiteFn));
#endif
