#include "simhost/render/live_effects.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace simhost {
namespace {

// One box pass of radius k along rows (step 1) or columns (step w); three make a near-Gaussian.
void BoxPass(std::vector<float>& a, int w, int h, int k, bool rows) {
  const int n = rows ? w : h, lines = rows ? h : w;
  const std::ptrdiff_t step = rows ? 1 : w;
  std::vector<float> line(static_cast<size_t>(n));
  for (int l = 0; l < lines; ++l) {
    float* base = a.data() + (rows ? static_cast<std::ptrdiff_t>(l) * w : l);
    double sum = 0;
    for (int i = -k; i <= k; ++i) sum += (i >= 0 && i < n) ? base[i * step] : 0;
    for (int i = 0; i < n; ++i) {
      line[static_cast<size_t>(i)] = static_cast<float>(sum / (2 * k + 1));
      const int in = i + k + 1, out = i - k;
      if (in < n) sum += base[in * step];
      if (out >= 0) sum -= base[out * step];
    }
    for (int i = 0; i < n; ++i) base[i * step] = line[static_cast<size_t>(i)];
  }
}

void Blur(std::vector<float>& a, int w, int h, double radius) {
  const int k = static_cast<int>(std::lround(radius / 3));
  if (k < 1) return;
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(a, w, h, k, true);
    BoxPass(a, w, h, k, false);
  }
}

}  // namespace

void PaintWithEffects(cairo_t* cr, cairo_pattern_t* content, const std::vector<EffectPaint>& effects) {
  cairo_surface_t* surface = nullptr;
  if (!effects.empty() && cairo_pattern_get_surface(content, &surface) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_t* image = cairo_surface_map_to_image(surface, nullptr);
    cairo_surface_flush(image);
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    std::vector<float> alpha;
    if (data != nullptr && w > 0 && h > 0 && cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32) {
      alpha.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
      for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) alpha[static_cast<size_t>(y) * w + x] = static_cast<float>(row[x] >> 24) / 255.f;
      }
    }
    cairo_surface_unmap_image(surface, image);
    double ox = 0, oy = 0;
    cairo_surface_get_device_offset(surface, &ox, &oy);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double pixelsPerPoint = std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
    for (const EffectPaint& e : effects) {
      if (alpha.empty()) break;
      std::vector<float> a = alpha;
      const double radius = e.radius * pixelsPerPoint;
      if (e.glow) {
        Blur(a, w, h, radius * 2);
        for (float& v : a) v = std::min(1.f, v * 2);
      } else {
        Blur(a, w, h, radius);
      }
      cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
      cairo_surface_flush(mask);
      unsigned char* md = cairo_image_surface_get_data(mask);
      const int ms = cairo_image_surface_get_stride(mask);
      for (int y = 0; y < h && md != nullptr; ++y)
        for (int x = 0; x < w; ++x)
          md[static_cast<std::ptrdiff_t>(y) * ms + x] =
              static_cast<unsigned char>(std::lround(std::clamp(a[static_cast<size_t>(y) * w + x], 0.f, 1.f) * 255));
      cairo_surface_mark_dirty(mask);
      double dx = e.dx, dy = e.dy;
      cairo_user_to_device_distance(cr, &dx, &dy);
      cairo_save(cr);
      cairo_identity_matrix(cr);
      cairo_set_source_rgba(cr, e.r, e.g, e.b, e.opacity);
      cairo_mask_surface(cr, mask, dx - ox, dy - oy);
      cairo_restore(cr);
      cairo_surface_destroy(mask);
    }
  }
  cairo_save(cr);
  cairo_set_source(cr, content);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace simhost
