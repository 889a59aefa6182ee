#include "simhost/document/placed.h"

#include <cairo.h>

#include <algorithm>

namespace simhost {

namespace {

// Takes the decoded surface into `image` and destroys it.
bool TakePngSurface(cairo_surface_t* s, RasterImage* image) {
  bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    cairo_surface_flush(s);
    RasterImage r;
    r.width = cairo_image_surface_get_width(s);
    r.height = cairo_image_surface_get_height(s);
    r.colorSpace = 17;
    r.bitsPerPixel = 32;
    r.pixels.resize(static_cast<size_t>(r.width) * static_cast<size_t>(r.height) * 4);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    cairo_format_t format = cairo_image_surface_get_format(s);
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x) {
        uint32_t px = *reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride + x * 4);
        uint32_t a = format == CAIRO_FORMAT_ARGB32 ? px >> 24 : 255;
        // Cairo keeps colours premultiplied by alpha; the raster holds them straight.
        auto straight = [a](uint32_t v) { return static_cast<uint8_t>(a == 0 ? 0 : (v * 255 + a / 2) / a); };
        uint8_t* out = &r.pixels[(static_cast<size_t>(y) * static_cast<size_t>(r.width) + static_cast<size_t>(x)) * 4];
        out[0] = static_cast<uint8_t>(a);  // alpha first, as the host lays rasters out
        out[1] = straight((px >> 16) & 0xFF);
        out[2] = straight((px >> 8) & 0xFF);
        out[3] = straight(px & 0xFF);
      }
    *image = std::move(r);
  }
  cairo_surface_destroy(s);
  return ok;
}

struct ByteReader {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
};

cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
  ByteReader& reader = *static_cast<ByteReader*>(closure);
  if (reader.bytes->size() - reader.at < length) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(reader.bytes->data() + reader.at, length, data);
  reader.at += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool ReadPngImage(const std::string& file, RasterImage* image) {
  return TakePngSurface(cairo_image_surface_create_from_png(file.c_str()), image);
}

bool ReadPngBytes(const std::vector<uint8_t>& bytes, RasterImage* image) {
  ByteReader reader{&bytes};
  return TakePngSurface(cairo_image_surface_create_from_png_stream(ReadBytes, &reader), image);
}

}  // namespace simhost
