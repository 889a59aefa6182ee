/*
 * Goes through the rows and their name maps in step, and lets each barcode, QR-code or image
 * binding use the front object of the list for its name. A code binding is first tried as drawn
 * geometry; when that is absent or fails, it takes the same file route as an image. Both routes
 * read the placeholder's bounds before disposing of it, because its position, colour and stacking
 * place can be had only while it exists. The two JSON texts of the result grow along the way and
 * are closed once after the last row.
 */
#include "batch/vd_fill_placeholders.h"

#include <algorithm>
#include <locale>
#include <sstream>

#include "artwork/art/path_style.h"
#include "core/raw_json/utf8_to_wide.h"
#include "core/suites/host_call.h"
#include "core/versioned_calls/path_calls.h"
#include "platform/win32.h"

namespace pexa {
namespace {

constexpr int16_t kDirectlyAbove = 1;
constexpr int16_t kInsideOnTop = 3;
constexpr int32_t kPlaceholderBoundsOptions = 66;  // the geometry, guides left out

// Both numbers are zero-based positions in the parsed lists: the third row's first binding is
// "2:0".
std::string RowBindingKey(size_t row, size_t binding) { return std::to_string(row) + ":" + std::to_string(binding); }

std::string BoundsText(const AIRealRect& r) {
  std::ostringstream out;
  // The classic locale keeps the decimal separator a point; a comma would split one JSON number
  // into two.
  out.imbue(std::locale::classic());
  out << '[' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ']';
  return out.str();
}

// Takes the placeholder out of the document and, once the host has let it go, out of the list,
// so the next binding of the row with that name takes the next object.
void DisposePlaceholder(const AIArtSuite* art, std::vector<AIArtHandle>& list) {
  // The list must not be empty. If the host refuses, the handle stays in front and remains the one
  // the next binding of that name gets.
  if (HostCall(art, &AIArtSuite::DisposeArt, list.front()) == kNoErr) list.erase(list.begin());
}

bool ReadPlaceholderBounds(const AIArtSuite* art, AIArtHandle placeholder, AIRealRect* bounds) {
  return HostCall(art, &AIArtSuite::GetArtBoundsWithOptions, placeholder, nullptr, kPlaceholderBoundsOptions, bounds) ==
         kNoErr;
}

AIColor FullBlack() {
  AIColor black{};
  black.kind = kFourColor;
  black.c.f.cyan = 0;
  black.c.f.magenta = 0;
  black.c.f.yellow = 0;
  black.c.f.black = 1;
  return black;
}

}  // namespace

bool IsExistingFile(const std::string& utf8Path) {
  if (utf8Path.empty()) return false;
  const std::wstring wide = Utf8ToWide(utf8Path);
  // An empty result for a non-empty path is taken as a failed conversion, so the path counts as no
  // file.
  if (wide.empty()) return false;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DrawBarcodeGeometry(const AIArtSuite* art, const PathSuiteRef& paths, const PathStyleSuiteRef& styles,
                         AIArtHandle placeholder, const AIRealRect& bounds, const std::string& type,
                         const SlotGeometry& geometry) {
  const double width = bounds.right - bounds.left;
  // The artwork's y axis points up, so top is the larger value.
  const double height = bounds.top - bounds.bottom;
  // Written as !(x > 0) so that NaN is refused along with zero and negative sizes, before the
  // divisions below.
  if (placeholder == nullptr || geometry.rects.empty() || !(geometry.w > 0) || !(geometry.h > 0) || !(width > 0) ||
      !(height > 0))
    return false;
  double sx = width / geometry.w, sy = height / geometry.h;
  double ox = bounds.left, oy = bounds.top;
  // A linear code is stretched on each axis to fill the box, but a QR code must stay square: it
  // takes the smaller scale and is centred. A 20 x 20 design in a 100 x 60 box gets s = 3, is 60
  // wide, and starts 20 right of the left edge.
  if (type == "qrcode") {
    const double s = std::min(sx, sy);
    sx = sy = s;
    ox = bounds.left + (width - geometry.w * s) / 2;
    oy = bounds.top - (height - geometry.h * s) / 2;
  }
  AIColor color{};
  if (!ReadSolidFillColor(styles.As<AIPathStyleSuite>(), placeholder, &color)) color = FullBlack();

  AIArtHandle compound = nullptr;
  if (HostCall(art, &AIArtSuite::NewArt, kAICompoundPathArt, kDirectlyAbove, placeholder, &compound) != kNoErr ||
      compound == nullptr)
    return false;
  size_t drawn = 0;
  for (const std::vector<double>& r : geometry.rects) {
    // Leaving the loop here keeps drawn below the rectangle count, so one bad module rejects the
    // whole code rather than leaving a gap in it.
    if (r.size() < 4 || !(r[2] > 0) || !(r[3] > 0)) break;
    const double x0 = ox + r[0] * sx, x1 = ox + (r[0] + r[2]) * sx;
    // Design y grows downward and is therefore subtracted: with oy 700, sy 2, y 3 and height 1,
    // the module runs from 694 down to 692.
    const double y0 = oy - r[1] * sy, y1 = oy - (r[1] + r[3]) * sy;
    AIArtHandle path = nullptr;
    if (HostCall(art, &AIArtSuite::NewArt, kAIPathArt, kInsideOnTop, compound, &path) != kNoErr || path == nullptr)
      break;
    AIPathSegment corners[4] = {};
    const double xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
      corners[i].p = {xs[i], ys[i]};
      // Handles lying on their anchor make the sides straight.
      corners[i].in = corners[i].out = corners[i].p;
      corners[i].corner = 1;
    }
    if (SetPathSegmentCount(paths, path, 4) != kNoErr || SetPathSegments(paths, path, 0, 4, corners) != kNoErr ||
        SetPathClosed(paths, path, 1) != kNoErr) {
      (void)HostCall(art, &AIArtSuite::DisposeArt, path);
      break;
    }
    ++drawn;
  }
  // A partly drawn code would not scan, so the compound is removed with the modules already inside
  // it.
  if (drawn < geometry.rects.size()) {
    (void)HostCall(art, &AIArtSuite::DisposeArt, compound);
    return false;
  }
  AIPathStyle style{};
  ResetPathStyle(style);
  style.fillPaint = 1;
  style.fill.color = color;
  // A stroke would widen the bars and narrow the gaps between them.
  style.strokePaint = 0;
  if (SetPathStyle(styles, compound, &style, 0, 0) != kNoErr) {
    (void)HostCall(art, &AIArtSuite::DisposeArt, compound);
    return false;
  }
  return true;
}

VdPlaceholderResult FillPlaceholders(const AIArtSuite* art, const PathSuiteRef& paths, const PathStyleSuiteRef& styles,
                                     const std::vector<VdBinding>& bindings, const std::vector<VdRow>& rows,
                                     std::vector<VdNameMap>& names) {
  VdPlaceholderResult result;
  // A row without a name map has no objects to fill, so the shorter list ends the loop.
  for (size_t r = 0; r < rows.size() && r < names.size(); ++r) {
    for (size_t b = 0; b < bindings.size(); ++b) {
      const VdBinding& binding = bindings[b];
      const bool isCode = binding.type == "barcode" || binding.type == "qrcode";
      if (!isCode && binding.type != "image") continue;
      auto objects = names[r].find(binding.objectName);
      const bool hasObject = objects != names[r].end() && !objects->second.empty();
      if (isCode && hasObject) {
        auto geometry = rows[r].barcodeGeom.find(binding.colIndex);
        AIRealRect bounds{};
        if (geometry != rows[r].barcodeGeom.end() && ReadPlaceholderBounds(art, objects->second.front(), &bounds) &&
            DrawBarcodeGeometry(art, paths, styles, objects->second.front(), bounds, binding.type, geometry->second)) {
          // The count before the increment decides the comma, so the first entry gets none.
          if (result.drawnCount++ > 0) result.barcodesDrawn += ',';
          result.barcodesDrawn += '"' + RowBindingKey(r, b) + '"';
          DisposePlaceholder(art, objects->second);
          continue;
        }
      }
      // Code bindings also arrive here after geometry was missing or could not be drawn.
      const std::map<int32_t, std::string>& files = isCode ? rows[r].barcodes : rows[r].images;
      auto file = files.find(binding.colIndex);
      // Without a usable file the placeholder stays in the document and in the list.
      if (file == files.end() || !IsExistingFile(file->second) || !hasObject) continue;
      AIRealRect bounds{};
      if (!ReadPlaceholderBounds(art, objects->second.front(), &bounds)) continue;
      if (result.placeholderCount++ > 0) result.placeholders += ',';
      result.placeholders += '"' + RowBindingKey(r, b) + "\":" + BoundsText(bounds);
      DisposePlaceholder(art, objects->second);
    }
  }
  // The opening characters come from the struct's defaults, so a run with no results still gives
  // "{}" and "[]".
  result.placeholders += '}';
  result.barcodesDrawn += ']';
  return result;
}

}  // namespace pexa
