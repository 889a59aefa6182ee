// The "AI Art Suite" functions the art walks call, in their argument forms (versions 19 to 21
// share these positions). Each answers the host's code unchanged; a slot the host left empty
// answers '!IMP' (a test false).
#pragma once
#include <cstdint>

#include "sdk/ai_geometry.h"
#include "sdk/ai_messages.h"
#include "sdk/suites/ai_art.h"

namespace pexa::art_calls {

inline constexpr int16_t kGroupType = 1;
inline constexpr int16_t kPathType = 2;
inline constexpr int16_t kCompoundPathType = 3;

inline constexpr int32_t kSelectedAttr = 0x1;
inline constexpr int32_t kLockedAttr = 0x2;
inline constexpr int32_t kHiddenAttr = 0x4;
inline constexpr int32_t kFullySelectedAttr = 0x8;
inline constexpr int32_t kSelectedTopLevelAttr = 0x40;
inline constexpr int32_t kClipPathAttr = 0x1000;
inline constexpr int32_t kTextWrapAttr = 0x10000;

inline constexpr int32_t kGeometricBounds = 2;  // without the stroke

inline ASErr LayerOf(const AIArtSuite* s, AIArtHandle art, AILayerHandle* layer) {
  return s->GetLayerOfArt == nullptr ? kUnimplementedCode : reinterpret_cast<AIArtLayerOfFn>(s->GetLayerOfArt)(art, layer);
}
inline ASErr Type(const AIArtSuite* s, AIArtHandle art, int16_t* type) {
  return s->GetArtType == nullptr ? kUnimplementedCode : reinterpret_cast<AIArtTypeFn>(s->GetArtType)(art, type);
}
inline ASErr UserAttr(const AIArtSuite* s, AIArtHandle art, int32_t mask, int32_t* attr) {
  return s->GetArtUserAttr == nullptr ? kUnimplementedCode : reinterpret_cast<AIArtGetUserAttrFn>(s->GetArtUserAttr)(art, mask, attr);
}
inline ASErr SetUserAttr(const AIArtSuite* s, AIArtHandle art, int32_t mask, int32_t value) {
  return s->SetArtUserAttr == nullptr ? kUnimplementedCode : reinterpret_cast<AIArtSetUserAttrFn>(s->SetArtUserAttr)(art, mask, value);
}
inline ASErr Parent(const AIArtSuite* s, AIArtHandle art, AIArtHandle* parent) {
  return s->GetArtParent == nullptr ? kUnimplementedCode : reinterpret_cast<AIArtRelativeFn>(s->GetArtParent)(art, parent);
}
inline ASErr FirstChild(const AIArtSuite* s, AIArtHandle art, AIArtHandle* child) {
  return s->GetArtFirstChild == nullptr ? kUnimplementedCode : reinterpret_cast<AIArtRelativeFn>(s->GetArtFirstChild)(art, child);
}
inline ASErr Sibling(const AIArtSuite* s, AIArtHandle art, AIArtHandle* sibling) {
  return s->GetArtSibling == nullptr ? kUnimplementedCode : reinterpret_cast<AIArtRelativeFn>(s->GetArtSibling)(art, sibling);
}
inline ASErr BoundsWithOptions(const AIArtSuite* s, AIArtHandle art, const AIRealMatrix* matrix, int32_t flags,
                               AIRealRect* bounds) {
  return s->GetArtBoundsWithOptions == nullptr ? kUnimplementedCode : reinterpret_cast<AIArtTransformBoundsFn>(s->GetArtBoundsWithOptions)(art, matrix, flags, bounds);
}
// Searching every layer list, as the validity checks of saved selections do.
inline ASBoolean Valid(const AIArtSuite* s, AIArtHandle art) {
  return s->ValidArt == nullptr ? 0 : reinterpret_cast<AIArtValidFn>(s->ValidArt)(art, 1);
}
inline ASErr IsLayerGroup(const AIArtSuite* s, AIArtHandle art, ASBoolean* isLayerGroup) {
  return s->IsContainerType == nullptr ? kUnimplementedCode : reinterpret_cast<AIArtTestFn>(s->IsContainerType)(art, isLayerGroup);
}
inline ASBoolean HasDictionary(const AIArtSuite* s, AIArtHandle art) {
  return s->HasDictionary == nullptr ? 0 : reinterpret_cast<AIArtHasFn>(s->HasDictionary)(art);
}
inline ASErr Dictionary(const AIArtSuite* s, AIArtHandle art, AIDictionaryRef* dictionary) {
  return s->GetDictionary == nullptr ? kUnimplementedCode : reinterpret_cast<AIArtDictionaryFn>(s->GetDictionary)(art, dictionary);
}

inline ASErr Name(const AIArtSuite* s, AIArtHandle art, AIUnicodeStringHandle name, ASBoolean* isDefault) {
  return s->GetArtName == nullptr ? kUnimplementedCode : reinterpret_cast<AIArtGetNameFn>(s->GetArtName)(art, name, isDefault);
}
inline ASErr Bounds(const AIArtSuite* s, AIArtHandle art, AIRealRect* bounds) {
  return s->GetArtBounds == nullptr ? kUnimplementedCode : reinterpret_cast<AIArtBoundsFn>(s->GetArtBounds)(art, bounds);
}
inline ASErr Order(const AIArtSuite* s, AIArtHandle first, AIArtHandle second, int16_t* order) {
  return s->GetArtOrder == nullptr ? kUnimplementedCode : reinterpret_cast<AIArtOrderFn>(s->GetArtOrder)(first, second, order);
}
inline ASErr New(const AIArtSuite* s, int16_t type, int16_t paintOrder, AIArtHandle prep, AIArtHandle* made) {
  return s->NewArt == nullptr ? kUnimplementedCode : reinterpret_cast<AIArtNewFn>(s->NewArt)(type, paintOrder, prep, made);
}
// With the option the craft fingerprints ask for.
inline ASErr ContentTimeStamp(const AIArtSuite* s, AIArtHandle art, uint64_t* stamp) {
  auto fn = reinterpret_cast<AIArtTimeStampFn>(s->GetContentTimeStamp);
  return fn == nullptr ? kUnimplementedCode : fn(art, 4, stamp);
}
// The selection's key object; null when there is none.
inline ASErr KeyArt(const AIArtSuite* s, AIArtHandle* art) {
  return s->GetKeyArt == nullptr ? kUnimplementedCode : reinterpret_cast<AIArtKeyFn>(s->GetKeyArt)(art);
}

}  // namespace pexa::art_calls
