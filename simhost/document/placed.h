// Placed art: an image file linked (or embedded) with the matrix that puts its own bounds on
// the page. The pixels read from the file are kept with it, so that rendering and embedding do
// not depend on the file staying where it was.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "simhost/document/raster.h"

namespace simhost {

struct PlacedImage {
  std::string file;      // as linked (UTF-8 path)
  bool embedded = false;
  // The file's pixels (an RGB image with alpha) with its own bounds, 1 point per pixel; the
  // image's own matrix is unused: `matrix` places it.
  RasterImage image;
  Matrix matrix;
  bool operator==(const PlacedImage&) const = default;
};

// Reads a PNG file into an RGB image with alpha (colour space 17, 32 bits per pixel); false
// when the file cannot be read as one.
bool ReadPngImage(const std::string& file, RasterImage* image);
// The same for PNG data in memory (an image embedded in a file).
bool ReadPngBytes(const std::vector<uint8_t>& bytes, RasterImage* image);

}  // namespace simhost
