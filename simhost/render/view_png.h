// The first view of the current document as its window shows it: the artwork at the view's
// origin and zoom, with the annotators' last recorded drawing painted over it in view pixels.
#pragma once
#include <string>

namespace simhost {

class Host;

// Writes the PNG; false when there is no document or view, or the file cannot be written.
bool WriteViewPng(Host& host, const std::string& path);

}  // namespace simhost
