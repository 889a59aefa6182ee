/*
 * Converts colours and image pixels between gray, sRGB, CMYK and Lab with lcms2. A request is
 * checked against the known codes and the opened profiles, then goes to a transform that is
 * created on first use and kept for the life of the press. Gray has no profile: it enters as
 * black-only CMYK ink, and leaves by measuring L* and looking up the ink of that lightness in a
 * table sampled once. A mutex guards the creation of transforms, not their use.
 */
#include "simhost/color/press.h"

#include <lcms2.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace simhost {
namespace {

constexpr int32_t kGray = 1, kRgb = 2, kCmyk = 4, kLab = 7;

// The profiles lcms2 converts between; gray has none of its own.
enum Profile { kSrgbProfile, kCmykProfile, kLabProfile, kProfiles };

// Gray gives -1 just as an unknown code does, so callers must deal with gray before using the
// result as an index.
int ProfileOf(int32_t space) {
  switch (space) {
    case kRgb: return kSrgbProfile;
    case kCmyk: return kCmykProfile;
    case kLab: return kLabProfile;
    default: return -1;
  }
}

// Indexed by Profile, so the order must follow that enum.
constexpr cmsUInt32Number kFormats[kProfiles] = {TYPE_RGB_DBL, TYPE_CMYK_DBL, TYPE_Lab_DBL};

// Samples of the black-only ink's lightness, from no ink to solid.
constexpr size_t kBlackSteps = 1024;

}  // namespace

const std::string& CmykProfilePath() {
  // Worked out once per process: a later change of the environment variable has no effect, and an
  // empty variable counts as unset.
  static const std::string path = [] {
    const char* set = std::getenv("PEXA_CMYK_PROFILE");
    return std::string(set != nullptr && *set != '\0' ? set : PEXA_CMYK_PROFILE);
  }();
  return path;
}

struct Press::Transforms {
  cmsHPROFILE profiles[kProfiles] = {};
  std::mutex mutex;
  cmsHTRANSFORM transforms[kProfiles][kProfiles] = {};
  // Image pixels between sRGB and CMYK, 8 bits a channel, many at a time.
  cmsHTRANSFORM screenToInks = nullptr, inksToScreen = nullptr;
  // L* of CMYK (0, 0, 0, i / kBlackSteps), never rising with i.
  std::vector<double> blackLightness;
  // Separate from the mutex because filling the table calls Get, which takes that mutex itself.
  std::once_flag blackMade;

  // A profile that cannot be opened stays null here and is reported by valid(), not by an
  // exception.
  explicit Transforms(const std::string& cmyk) {
    profiles[kSrgbProfile] = cmsCreate_sRGBProfile();
    profiles[kCmykProfile] = cmsOpenProfileFromFile(cmyk.c_str(), "r");
    profiles[kLabProfile] = cmsCreateLab4Profile(cmsD50_xyY());
  }
  ~Transforms() {
    for (auto& row : transforms)
      for (cmsHTRANSFORM t : row)
        if (t != nullptr) cmsDeleteTransform(t);
    for (cmsHTRANSFORM t : {screenToInks, inksToScreen})
      if (t != nullptr) cmsDeleteTransform(t);
    for (cmsHPROFILE p : profiles)
      if (p != nullptr) cmsCloseProfile(p);
  }
  bool valid() const { return std::all_of(std::begin(profiles), std::end(profiles), [](cmsHPROFILE p) { return p; }); }

  // Measuring into Lab keeps the paper; separating and showing map white to white and black to
  // the target's black.
  cmsHTRANSFORM Get(int from, int to) {
    // Held only while the handle is looked up or made. Callers run the transform after the lock is
    // released, which is why it is created with cmsFLAGS_NOCACHE: lcms2's one-pixel cache would
    // otherwise be shared between threads.
    std::lock_guard<std::mutex> lock(mutex);
    cmsHTRANSFORM& t = transforms[from][to];
    // A creation that failed leaves the slot null, so the next call tries again.
    if (t == nullptr) {
      bool measure = to == kLabProfile;
      t = cmsCreateTransform(profiles[from], kFormats[from], profiles[to], kFormats[to],
                             measure ? INTENT_ABSOLUTE_COLORIMETRIC : INTENT_RELATIVE_COLORIMETRIC,
                             cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE | (measure ? 0 : cmsFLAGS_BLACKPOINTCOMPENSATION));
    }
    return t;
  }

  cmsHTRANSFORM Pixels(bool toInks) {
    std::lock_guard<std::mutex> lock(mutex);
    cmsHTRANSFORM& t = toInks ? screenToInks : inksToScreen;
    if (t == nullptr)
      t = cmsCreateTransform(profiles[toInks ? kSrgbProfile : kCmykProfile], toInks ? TYPE_RGB_8 : TYPE_CMYK_8,
                             profiles[toInks ? kCmykProfile : kSrgbProfile], toInks ? TYPE_CMYK_8 : TYPE_RGB_8,
                             INTENT_RELATIVE_COLORIMETRIC,
                             cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE | cmsFLAGS_BLACKPOINTCOMPENSATION);
    return t;
  }

  // Between two of the profiles' spaces; lcms2 counts CMYK in percent.
  bool Device(int32_t from, const Values& input, int32_t to, Values& output) {
    cmsHTRANSFORM t = Get(ProfileOf(from), ProfileOf(to));
    if (t == nullptr) return false;
    // Zeroed first, so the fourth component of an RGB or Lab result is 0. The scaling below turns
    // an ink of 0.5 into 50 for lcms2, and a result of 50 back into 0.5.
    Values in = input, out{};
    if (from == kCmyk)
      for (double& v : in) v *= 100;
    cmsDoTransform(t, in.data(), out.data(), 1);
    if (to == kCmyk)
      for (double& v : out) v /= 100;
    output = out;
    return true;
  }

  // The amount of black-only ink whose lightness is `l` (0 none, 1 solid), clamped to the ink's range.
  double BlackFor(double l) {
    std::call_once(blackMade, [this] {
      blackLightness.resize(kBlackSteps + 1);
      for (size_t i = 0; i <= kBlackSteps; ++i) {
        Values lab{};
        (void)Device(kCmyk, {0, 0, 0, double(i) / kBlackSteps}, kLab, lab);
        // The running minimum keeps the samples in descending order, which the binary search below
        // relies on even if the profile's lightness wobbles upwards.
        blackLightness[i] = i == 0 ? lab[0] : std::min(lab[0], blackLightness[i - 1]);
      }
    });
    const std::vector<double>& t = blackLightness;
    // Written as a negation so that NaN also ends here, as no ink. Past both tests l lies strictly
    // between the end samples, so the search cannot stop at the first one and t[i - 1] exists.
    if (!(l < t.front())) return 0;
    if (!(l > t.back())) return 1;
    // The first sample at or below l; the one before it lies above.
    auto at = std::lower_bound(t.begin(), t.end(), l, [](double sample, double v) { return sample > v; });
    size_t i = static_cast<size_t>(at - t.begin());
    double above = t[i - 1], below = t[i];
    // Linear between the two samples: with above 60, below 58 and l 59, f is 0.5, and for i = 512
    // the ink is 511.5 / 1024, about 0.4995.
    double f = above > below ? (above - l) / (above - below) : 1;
    return (double(i - 1) + f) / double(kBlackSteps);
  }
};

Press::Press(const std::string& profile) : transforms_(std::make_unique<Transforms>(profile)) {}
Press::~Press() = default;

const Press& Press::Shared() {
  static const Press press(CmykProfilePath());
  return press;
}

bool Press::valid() const { return transforms_->valid(); }

bool Press::ConvertPixels(int32_t from, const uint8_t* input, int32_t to, uint8_t* output, size_t count) const {
  if (!valid() || !((from == kRgb && to == kCmyk) || (from == kCmyk && to == kRgb))) return false;
  cmsHTRANSFORM t = transforms_->Pixels(to == kCmyk);
  if (t == nullptr) return false;
  cmsDoTransform(t, input, output, static_cast<cmsUInt32Number>(count));
  return true;
}

bool Press::Convert(int32_t from, const Values& input, int32_t to, Values& output) const {
  // Tested before the same-space shortcut, so even copying a colour within one space fails when a
  // profile is missing.
  if ((from != kGray && ProfileOf(from) < 0) || (to != kGray && ProfileOf(to) < 0) || !valid()) return false;
  if (from == to) {
    output = input;
    return true;
  }
  if (from == kGray) {
    // Gray counts light and ink counts darkness: gray 0.25 becomes black 0.75.
    const Values ink{0, 0, 0, 1 - input[0]};
    if (to == kCmyk) {
      output = ink;
      return true;
    }
    return transforms_->Device(kCmyk, ink, to, output);
  }
  if (to == kGray) {
    // Lab input already carries L* in its first component; other spaces are measured into Lab
    // first. Only the lightness survives, a and b are dropped.
    Values lab = input;
    if (from != kLab && !transforms_->Device(from, input, kLab, lab)) return false;
    output = {1 - transforms_->BlackFor(lab[0]), 0, 0, 0};
    return true;
  }
  return transforms_->Device(from, input, to, output);
}

}  // namespace simhost
