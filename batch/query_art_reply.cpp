// The hand-written reply of Query Art.
#include <locale>
#include <sstream>

#include "batch/query_art.h"
#include "core/dispatch/script_result.h"

namespace pexa {

// Streams the reply by hand, so the order of these writes is the member order, and every comma has
// to be placed here.
std::string WriteArtQueryResult(const ArtQueryRun& run) {
  std::ostringstream out;
  out.imbue(std::locale::classic());  // default float form, 6 significant digits, "." decimal point
  // "matched" is the number of items written below, and "truncated" mirrors run.stop.
  out << R"({"type":"success","msg":"ok","data":{"scope":")" << (run.query.selectOnly ? "selection" : "document")
      << R"(","scanned":)" << run.scanned << R"(,"matched":)" << run.results.size() << R"(,"limit":)"
      << run.query.limit << R"(,"truncated":)" << (run.stop ? "true" : "false") << R"(,"items":[)";
  // Each item but the first is preceded by a comma, so an empty run gives "items":[].
  bool first = true;
  for (const ArtQueryMatch& m : run.results) {
    if (!first) out << ',';
    first = false;
    out << R"({"uid":)" << m.uid << R"(,"artType":")" << m.typeName << R"(","art_type":")" << m.typeName
        << R"(","scanIndex":)" << m.scanIndex << R"(,"selectionIndex":)" << m.selectionIndex
        << R"(,"select_index":)" << m.selectionIndex;
    // An empty name leaves the member out instead of sending ""; the spot names below follow the
    // same rule.
    if (!m.name.empty()) out << R"(,"name":")" << EscapeJsonText(m.name) << '"';
    if (m.hasBounds)
      out << R"(,"bounds":[)" << m.bounds[0] << ',' << m.bounds[1] << ',' << m.bounds[2] << ',' << m.bounds[3] << ']';
    if (!m.fillSpotName.empty()) out << R"(,"fillSpotName":")" << EscapeJsonText(m.fillSpotName) << '"';
    if (!m.strokeSpotName.empty()) out << R"(,"strokeSpotName":")" << EscapeJsonText(m.strokeSpotName) << '"';
    out << '}';
  }
  out << "]}}";
  return out.str();
}

}  // namespace pexa
