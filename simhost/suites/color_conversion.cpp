// "AI Color Conversion Suite" 10 (sdk/suites/ai_color_conversion.h) over the host's colour
// management (simhost/color/).
#include "sdk/suites/ai_color_conversion.h"

#include "simhost/color/color_management.h"
#include "simhost/suites/served.h"

namespace simhost {
namespace {

// Converts one sample colour between two colour spaces by passing it to the host's ColorManagement
// service.
constexpr char kName[] = kAIColorConversionSuite;
constexpr int32_t kVersion = kAIColorConversionSuiteVersion;

ASErr ConvertSampleColor(int32_t srcSpace, const AISampleComponent* src, int32_t dstSpace, AISampleComponent* dst,
                         const AIColorConvertOptions* options, ASBoolean* inGamut) {
  if (src == nullptr || dst == nullptr || options == nullptr) return kBadParameterCode;
  // Four components are read and later written whatever the spaces, so both arrays need room for
  // four.
  Components in{src[0], src[1], src[2], src[3]};
  Components out{};
  // The result lands in a separate array, so a refused conversion leaves `dst` untouched, and
  // `src` and `dst` may be the same array.
  if (!Host::Current().Service<ColorManagement>().Convert(srcSpace, in, dstSpace, out)) return kBadParameterCode;
  for (size_t i = 0; i < 4; ++i) dst[i] = out[i];
  if (inGamut != nullptr) *inGamut = 1;
  return kNoErr;
}

}  // namespace

void InstallColorConversionSuite(Host& host) {
  host.Suites().Offer(kAIColorConversionSuite, kVersion,
                      ServedTable<kName, kVersion, AIColorConversionSuite>().Put<&AIColorConversionSuite::ConvertSampleColor, ConvertSampleColor>().Take());
}

}  // namespace simhost
