#include "simhost/render/cmyk_profile.h"

#include <filesystem>
#include <stdexcept>

#include "simhost/render/screen_transform.h"

namespace simhost {

namespace {

std::string FindProfile() {
  std::error_code ec;
  for (const auto& version : std::filesystem::directory_iterator("/usr/share/ghostscript", ec)) {
    auto file = version.path() / "iccprofiles" / "default_cmyk.icc";
    if (std::filesystem::is_regular_file(file, ec)) return file.string();
  }
  return "";
}

struct CmykScreen {
  std::string path = FindProfile();
  ScreenTransform transform{path.empty() ? nullptr : cmsOpenProfileFromFile(path.c_str(), "r"), TYPE_CMYK_DBL};
};

const CmykScreen& Shared() {
  static const CmykScreen t;
  if (!t.transform.valid())
    throw std::runtime_error("no CMYK profile: install libgs10-common (Ghostscript's default_cmyk.icc)");
  return t;
}

}  // namespace

Rgb CmykToScreen(double c, double m, double y, double k) {
  // lcms2 counts floating-point inks in percent.
  const double ink[4] = {c * 100, m * 100, y * 100, k * 100};
  return Shared().transform.Apply(ink);
}

const std::string& CmykProfilePath() { return Shared().path; }

}  // namespace simhost
