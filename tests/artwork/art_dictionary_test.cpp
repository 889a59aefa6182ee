/*
 * Checks that ArtDictionary reads text entries stored on an art object of the simulated host and
 * leaves the art as it was. A test puts the dictionary straight on the document's art, or leaves
 * it out, and then reads through the suites as a plug-in would.
 */
#include <gtest/gtest.h>

#include <string>

#include "artwork/art/art_dictionary.h"
#include "core/suites/suite_ref.h"
#include "tests/artwork/art_host_test.h"

namespace {
using namespace pexa;
using namespace pexa_test;
using simhost::ArtId;

using ArtDictionaryTest = ArtSuiteHostTest;

TEST_F(ArtDictionaryTest, ReadsStoredTextsAndNothingElse) {
  const ArtId art = AddRect(doc(), 0, 10, 10, 0);
  doc().art(art)->dictionary = simhost::Dictionary{{"com.pexaworks.data.note", "标记 one"},
                                                   {"com.pexaworks.data.count", int32_t{3}}};
  ArtSuiteRef arts(basic());
  ArtDictionary dictionary(basic(), arts.art, ArtHandle(art));
  EXPECT_TRUE(dictionary.HasKey("com.pexaworks.data.note"));
  EXPECT_EQ(dictionary.ReadString("com.pexaworks.data.note"), "标记 one");
  EXPECT_FALSE(dictionary.HasKey("com.pexaworks.data.other"));
  // A missing key also reads as empty text, so HasKey is needed to tell it from an entry without
  // text.
  EXPECT_EQ(dictionary.ReadString("com.pexaworks.data.other"), "");
}

TEST_F(ArtDictionaryTest, AnArtWithoutADictionaryReadsEmptyAndIsGivenNone) {
  const ArtId art = AddRect(doc(), 0, 10, 10, 0);
  {
    // The block destroys the reader first, so the last check also covers its clean-up.
    ArtSuiteRef arts(basic());
    ArtDictionary dictionary(basic(), arts.art, ArtHandle(art));
    EXPECT_FALSE(dictionary.HasKey("com.pexaworks.data.note"));
    EXPECT_EQ(dictionary.ReadString("com.pexaworks.data.note"), "");
  }
  EXPECT_FALSE(doc().art(art)->dictionary.has_value());
}

// A host whose string entries hold no text.
ASErr AbsentText(AIDictionaryRef, AIDictKey, const char** value) {
  *value = nullptr;
  // Success is reported with a null pointer, so checking the error code is not enough before
  // building a string.
  return kNoErr;
}

TEST_F(ArtDictionaryTest, AStoredEntryWithoutTextReadsEmpty) {
  const ArtId art = AddRect(doc(), 0, 10, 10, 0);
  doc().art(art)->dictionary = simhost::Dictionary{{"k", "text"}};
  // Must come before the dictionary is read. The document still holds "text" under "k", so an
  // empty result shows that the replaced function was used.
  host().Suites().SetSlot(kAIDictionarySuite, 8, 33, reinterpret_cast<SPSuiteFn>(&AbsentText));
  ArtSuiteRef arts(basic());
  ArtDictionary dictionary(basic(), arts.art, ArtHandle(art));
  EXPECT_TRUE(dictionary.HasKey("k"));
  EXPECT_EQ(dictionary.ReadString("k"), "");
}

}  // namespace
