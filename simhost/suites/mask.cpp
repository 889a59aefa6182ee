// "AI Mask Suite" 5 (sdk/suites/ai_mask.h) over the opacity masks of the current document.
#include "sdk/suites/ai_mask.h"

#include "simhost/suites/flag_functions.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/raster_hooks.h"
#include "simhost/suites/served.h"

namespace simhost {
namespace {

constexpr char kName[] = kAIMaskSuite;
constexpr int32_t kVersion = kAIMaskSuiteVersion;

// Art without a mask is a normal answer, null with kNoErr; only a dead handle or a null result
// pointer is an error.
ASErr GetMask(AIArtHandle object, AIMaskRef* mask) {
  const Art* a = LiveArt(object);
  if (a == nullptr || mask == nullptr) return kBadParameterCode;
  *mask = a->mask ? MaskHandle(a->id()) : nullptr;
  return kNoErr;
}

ASErr CreateMask(AIArtHandle object) {
  if (LiveArt(object) == nullptr) return kBadParameterCode;
  // The document may still refuse an art that exists, and that is reported with the same code as a
  // dead handle. DeleteMask and Copy follow the same pattern.
  return CurrentDocument()->CreateMask(ArtIdOf(object)) ? kNoErr : kBadParameterCode;
}

ASErr DeleteMask(AIArtHandle object) {
  if (LiveArt(object) == nullptr) return kBadParameterCode;
  return CurrentDocument()->DeleteMask(ArtIdOf(object)) ? kNoErr : kBadParameterCode;
}

ASErr GetArt(AIMaskRef mask, AIArtHandle* art) {
  // LiveMaskOwner returns an owner only while it has its mask, so the mask can be dereferenced
  // below without another test. A handle kept past DeleteMask is refused here.
  const Art* owner = LiveMaskOwner(mask);
  if (owner == nullptr || art == nullptr) return kBadParameterCode;
  *art = ArtHandle(owner->mask->art);
  return kNoErr;
}

// The document stores a single owner id for editing, so at most one mask is being edited at a
// time. A handle without a live mask answers false, as there is no error code to return.
ASBoolean IsEditingArt(AIMaskRef mask) {
  const Art* owner = LiveMaskOwner(mask);
  return owner != nullptr && CurrentDocument()->state().editingMask == owner->id();
}

ASErr SetEditingArt(AIMaskRef mask, ASBoolean editing) {
  const Art* owner = LiveMaskOwner(mask);
  if (owner == nullptr) return kBadParameterCode;
  ArtId& edited = CurrentDocument()->settings().editingMask;
  // Switching on replaces whichever mask was being edited. Switching off clears the setting only
  // if this mask holds it: while mask A is edited, switching off B leaves A as it is.
  if (editing)
    edited = owner->id();
  else if (edited == owner->id())
    edited = ArtId::None;
  return kNoErr;
}

// Gives the mask itself instead of its owner, so that the shared flag functions can resolve a
// handle straight to the record holding the field. The pointer leads into the owner art and is
// meant for use within one call.
const OpacityMask* LiveMask(AIMaskRef mask) {
  const Art* owner = LiveMaskOwner(mask);
  return owner != nullptr ? &*owner->mask : nullptr;
}
// EditMaskOwner looks for the mask by reading first, so an art without one is not kept for undo.
OpacityMask* EditMask(AIMaskRef mask) {
  Art* owner = EditMaskOwner(mask);
  return owner != nullptr ? &*owner->mask : nullptr;
}

template <bool OpacityMask::*Field>
constexpr auto GetFlag = AnswerFlag<LiveMask, Field, AIMaskRef>;
template <bool OpacityMask::*Field>
ASErr SetFlag(AIMaskRef mask, ASBoolean flag) {
  // When keptFlag names this very field, setting it on a live mask reports success and leaves the
  // value unchanged. Each instantiation compares with its own Field, so the other flags are still
  // written, and a null keptFlag matches none of them. A mask that is not live goes on to
  // WriteFlag as usual.
  if (Host::Current().Service<MaskHooks>().keptFlag == Field && LiveMask(mask) != nullptr) return kNoErr;
  return WriteFlag<EditMask, Field, AIMaskRef>(mask, flag);
}

ASErr Copy(AIArtHandle source, AIArtHandle destination) {
  // Both arts must exist before the document is asked to copy, and the copy itself may still be
  // refused.
  if (LiveArt(source) == nullptr || LiveArt(destination) == nullptr) return kBadParameterCode;
  return CurrentDocument()->CopyMask(ArtIdOf(source), ArtIdOf(destination)) ? kNoErr : kBadParameterCode;
}

ASErr GetMaskedArt(AIMaskRef mask, AIArtHandle* object) {
  // The handle already carries the owner's id, but it is looked up first so that a deleted art or
  // a removed mask is refused instead of handed back.
  const Art* owner = LiveMaskOwner(mask);
  if (owner == nullptr || object == nullptr) return kBadParameterCode;
  *object = ArtHandle(owner->id());
  return kNoErr;
}

ASErr IsMaskArt(AIArtHandle art, ASBoolean* isMask) {
  // Goes the opposite way to GetArt: the document is asked which art owns this one as its mask,
  // and finding no owner means false, not an error. The document's MaskOwnerOf takes an art id,
  // unlike the function of that name that unpacks a mask handle.
  if (LiveArt(art) == nullptr || isMask == nullptr) return kBadParameterCode;
  *isMask = CurrentDocument()->MaskOwnerOf(ArtIdOf(art)) != ArtId::None;
  return kNoErr;
}

}  // namespace

void InstallMaskSuite(Host& host) {
  host.Suites().Offer(kAIMaskSuite, kVersion,
                      ServedTable<kName, kVersion, AIMaskSuite>()
                          .Put<&AIMaskSuite::GetMask, GetMask>()
                          .Put<&AIMaskSuite::CreateMask, CreateMask>()
                          .Put<&AIMaskSuite::DeleteMask, DeleteMask>()
                          .Put<&AIMaskSuite::GetArt, GetArt>()
                          .Put<&AIMaskSuite::IsEditingArt, IsEditingArt>()
                          .Put<&AIMaskSuite::SetEditingArt, SetEditingArt>()
                          .Put<&AIMaskSuite::GetLinked, GetFlag<&OpacityMask::linked>>()
                          .Put<&AIMaskSuite::SetLinked, SetFlag<&OpacityMask::linked>>()
                          .Put<&AIMaskSuite::GetDisabled, GetFlag<&OpacityMask::disabled>>()
                          .Put<&AIMaskSuite::SetDisabled, SetFlag<&OpacityMask::disabled>>()
                          .Put<&AIMaskSuite::GetInverted, GetFlag<&OpacityMask::inverted>>()
                          .Put<&AIMaskSuite::SetInverted, SetFlag<&OpacityMask::inverted>>()
                          .Put<&AIMaskSuite::GetClipping, GetFlag<&OpacityMask::clipping>>()
                          .Put<&AIMaskSuite::SetClipping, SetFlag<&OpacityMask::clipping>>()
                          .Put<&AIMaskSuite::Copy, Copy>()
                          .Put<&AIMaskSuite::GetMaskedArt, GetMaskedArt>()
                          .Put<&AIMaskSuite::IsMaskArt, IsMaskArt>()
                          .Take());
}

}  // namespace simhost
