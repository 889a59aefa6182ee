// The files an SVG import reads: the SVG itself and the images it links. Each is refused before
// it is read unless it is a regular file (not a folder, device, pipe or socket, through links
// too), no larger than the cap and without holes (a sparse file); a linked image only when it
// lies in the SVG's folder or below it.
#pragma once
#include <cstddef>
#include <string>

namespace simhost {

// The bytes of a regular file of at most `cap` bytes; throws DocumentFormatError with `what`,
// the path and the reason otherwise.
std::string ReadRegularFile(const std::string& path, size_t cap, const std::string& what);

// Where an image reference (href) of an SVG in `folder` leads: a path inside the folder, or an
// empty path and why it is refused. Relative references and file: URLs are followed, after
// percent-decoding; absolute paths, other schemes and anything that leads out of the folder
// (through "..", or a link) are refused, as are files that are not regular.
struct ImageReference {
  std::string path;
  std::string refusal;
};
ImageReference ResolveImageReference(const std::string& href, const std::string& folder);

}  // namespace simhost
