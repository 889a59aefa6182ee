// "AI Mask Suite" 5 (sdk/suites/ai_mask.h) over the opacity masks of the current document.
#include "sdk/suites/ai_mask.h"

#include "simhost/suites/flag_functions.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/served.h"

namespace simhost {
namespace {

constexpr char kName[] = kAIMaskSuite;
constexpr int32_t kVersion = kAIMaskSuiteVersion;

ASErr GetMask(AIArtHandle object, AIMaskRef* mask) {
  const Art* a = LiveArt(object);
  if (a == nullptr || mask == nullptr) return kBadParameterCode;
  *mask = a->mask ? MaskHandle(a->id()) : nullptr;
  return kNoErr;
}

ASErr CreateMask(AIArtHandle object) {
  if (LiveArt(object) == nullptr) return kBadParameterCode;
  return CurrentDocument()->CreateMask(ArtIdOf(object)) ? kNoErr : kBadParameterCode;
}

ASErr DeleteMask(AIArtHandle object) {
  if (LiveArt(object) == nullptr) return kBadParameterCode;
  return CurrentDocument()->DeleteMask(ArtIdOf(object)) ? kNoErr : kBadParameterCode;
}

ASErr GetArt(AIMaskRef mask, AIArtHandle* art) {
  const Art* owner = LiveMaskOwner(mask);
  if (owner == nullptr || art == nullptr) return kBadParameterCode;
  *art = ArtHandle(owner->mask->art);
  return kNoErr;
}

ASBoolean IsEditingArt(AIMaskRef mask) {
  const Art* owner = LiveMaskOwner(mask);
  return owner != nullptr && CurrentDocument()->state().editingMask == owner->id();
}

ASErr SetEditingArt(AIMaskRef mask, ASBoolean editing) {
  const Art* owner = LiveMaskOwner(mask);
  if (owner == nullptr) return kBadParameterCode;
  ArtId& edited = CurrentDocument()->settings().editingMask;
  if (editing)
    edited = owner->id();
  else if (edited == owner->id())
    edited = ArtId::None;
  return kNoErr;
}

OpacityMask* LiveMask(AIMaskRef mask) {
  Art* owner = LiveMaskOwner(mask);
  return owner != nullptr ? &*owner->mask : nullptr;
}

template <bool OpacityMask::*Field>
constexpr auto GetFlag = AnswerFlag<LiveMask, Field, AIMaskRef>;
template <bool OpacityMask::*Field>
constexpr auto SetFlag = WriteFlag<LiveMask, Field, AIMaskRef>;

ASErr Copy(AIArtHandle source, AIArtHandle destination) {
  if (LiveArt(source) == nullptr || LiveArt(destination) == nullptr) return kBadParameterCode;
  return CurrentDocument()->CopyMask(ArtIdOf(source), ArtIdOf(destination)) ? kNoErr : kBadParameterCode;
}

ASErr GetMaskedArt(AIMaskRef mask, AIArtHandle* object) {
  const Art* owner = LiveMaskOwner(mask);
  if (owner == nullptr || object == nullptr) return kBadParameterCode;
  *object = ArtHandle(owner->id());
  return kNoErr;
}

ASErr IsMaskArt(AIArtHandle art, ASBoolean* isMask) {
  if (LiveArt(art) == nullptr || isMask == nullptr) return kBadParameterCode;
  *isMask = CurrentDocument()->MaskOwnerOf(ArtIdOf(art)) != ArtId::None;
  return kNoErr;
}

}  // namespace

void InstallMaskSuite(Host& host) {
  host.Suites().Offer(kAIMaskSuite, kVersion,
                      ServedTable<kName, kVersion>(kAIMaskSuiteCount5)
                          .Put<0, GetMask>()
                          .Put<1, CreateMask>()
                          .Put<2, DeleteMask>()
                          .Put<3, GetArt>()
                          .Put<4, IsEditingArt>()
                          .Put<5, SetEditingArt>()
                          .Put<6, GetFlag<&OpacityMask::linked>>()
                          .Put<7, SetFlag<&OpacityMask::linked>>()
                          .Put<8, GetFlag<&OpacityMask::disabled>>()
                          .Put<9, SetFlag<&OpacityMask::disabled>>()
                          .Put<10, GetFlag<&OpacityMask::inverted>>()
                          .Put<11, SetFlag<&OpacityMask::inverted>>()
                          .Put<12, GetFlag<&OpacityMask::clipping>>()
                          .Put<13, SetFlag<&OpacityMask::clipping>>()
                          .Put<14, Copy>()
                          .Put<15, GetMaskedArt>()
                          .Put<16, IsMaskArt>()
                          .Take());
}

}  // namespace simhost
