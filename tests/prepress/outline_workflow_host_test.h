// The fixture of the outline and UV workflow tests: a document opened from its JSON text, the
// plug-in started, requests built from their "input", and the made layers and paths read back.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/json/json_parser.h"
#include "core/json/json_writer.h"
#include "simhost/document/path_measure.h"
#include "simhost/io/document_json.h"
#include "tests/prepress/craft_host_test.h"

namespace pexa_test {

// The JSON object `base` with the members of `more` (",\"key\":value,..." or empty) put in,
// replacing members of the same key.
inline std::string WithMembers(const std::string& base, const std::string& more) {
  if (more.empty()) return base;
  pexa::JsonValue merged = pexa::JsonParser(base, 1 << 20, 1 << 16).Parse();
  std::string object = more;
  object.front() = '{';
  object += '}';
  const pexa::JsonValue extra = pexa::JsonParser(object, 1 << 20, 1 << 16).Parse();
  for (const auto& [key, value] : extra.members) merged.members[key] = value;
  return pexa::SerializeJson(merged);
}

// A document with one layer "Art" holding `art` (JSON objects joined by commas), and the custom
// colours and gradients given.
inline std::string OneLayerDocument(const std::string& art, const std::string& colors = "",
                                    const std::string& more = "") {
  return R"({"format":"pexa-document","version":1,"artboards":[{"name":"A","bounds":[0,600,600,0]}],)"
         R"("customColors":[)" + colors + "]," + more + R"("layers":[{"name":"Art","art":[)" + art + "]}]}";
}

// A closed path of corner anchors, with `more` members (style, name, selected ...).
inline std::string Polygon(const std::vector<std::pair<double, double>>& points, const std::string& more) {
  std::string s = R"({"kind":"path","closed":true,"segments":[)";
  for (size_t i = 0; i < points.size(); ++i) {
    if (i > 0) s += ",";
    s += "{\"p\":[" + std::to_string(points[i].first) + "," + std::to_string(points[i].second) + "]}";
  }
  return s + "]" + (more.empty() ? "" : "," + more) + "}";
}

inline std::string Rectangle(double left, double bottom, double width, double height, const std::string& more) {
  return Polygon({{left, bottom}, {left + width, bottom}, {left + width, bottom + height}, {left, bottom + height}},
                 more);
}

class WorkflowHostTest : public CraftHostTest {
 protected:
  void Open(const std::string& json) {
    host().OpenDocument(simhost::ReadDocumentJson(json));
    Start();
  }
  simhost::Document& doc() { return host().CurrentDocument(); }
  std::string Written() { return simhost::WriteDocumentJson(doc()); }

  std::string Generate(const std::string& selector, const std::string& session, const std::string& input) {
    const char* protocol = selector == "UV Workflow" ? "2" : "1";
    return Ask(selector, std::string(R"({"protocol":)") + protocol + R"(,"session":")" + session +
                             R"(","action":"generate","input":)" + input + "}");
  }
  static std::string Success(const std::string& data, const std::string& session, const char* protocol = "1") {
    return R"({"action":"generate","data":)" + data + R"(,"durationMs":D,"engine":"PexaRur","protocol":)" + protocol +
           R"(,"session":")" + session + R"(","type":"success"})";
  }

  // The top-level layers, frontmost first.
  std::vector<simhost::LayerId> TopLayers() { return doc().Sublayers(simhost::LayerId::None); }
  const simhost::Layer* LayerNamed(const std::string& name) {
    for (const simhost::Layer& l : doc().layers())
      if (l.name == name) return &l;
    return nullptr;
  }
  // The children of a layer's group.
  std::vector<simhost::ArtId> LayerArt(const simhost::Layer& layer) { return doc().art(layer.group)->children(); }
  simhost::ArtId Named(const std::string& name) {
    std::vector<simhost::ArtId> found = doc().FindByName(name);
    EXPECT_EQ(found.size(), 1u) << name;
    return found.empty() ? simhost::ArtId::None : found.front();
  }
  const simhost::CustomColor* Custom(const std::string& name) {
    simhost::CustomColorId id = doc().FindCustomColor(name);
    return id == simhost::CustomColorId::None ? nullptr : &doc().customColors().at(id);
  }
  // The net area of a path or of a compound path's paths (holes against their outers).
  double Area(simhost::ArtId id) {
    const simhost::Art& a = *doc().art(id);
    if (a.kind() == simhost::ArtKind::Path) return simhost::PathArea(a.segments, true);
    double area = 0;
    for (simhost::ArtId child : a.children()) area += Area(child);
    return area;
  }
  double AbsArea(simhost::ArtId id) { return std::abs(Area(id)); }
};

}  // namespace pexa_test
