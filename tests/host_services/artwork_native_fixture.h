// The fixture of the native services that read and change artwork: a started plug-in whose
// current document holds rectangles built in code, with helpers to select them and to read the
// context and object descriptions the panel receives.
#pragma once
#include <string>
#include <vector>

#include "simhost/suites/dictionary_refs.h"
#include "tests/artwork/art_host_test.h"
#include "tests/host_services/native_host_fixture.h"

namespace pexa_test {

class ArtworkNativeTest : public NativeHostTest {
 protected:
  simhost::Document& doc() { return host().CurrentDocument(); }

  // `count` rectangles 10 points wide, side by side on the current layer, selected when asked.
  std::vector<simhost::ArtId> AddRects(int count, bool selected = true) {
    std::vector<simhost::ArtId> ids;
    for (int i = 0; i < count; ++i) {
      ids.push_back(AddRect(doc(), 20.0 * i, 110, 20.0 * i + 10, 100));
      if (selected) doc().SetSelected(ids.back(), true);
    }
    return ids;
  }

  simhost::Json Context(int limit = 64) { return Data("Host Context", R"({"limit":)" + std::to_string(limit) + "}"); }

  // The first description of a fresh context, as the panel would keep it.
  struct Picked {
    std::string documentId, revision, reference;
    // The members an Object Data or Object Reference request names the object with.
    std::string Members() const {
      return R"("documentId":")" + documentId + R"(","revision":")" + revision + R"(","reference":")" + reference +
             "\"";
    }
  };
  Picked Pick(size_t index = 0) {
    simhost::Json context = Context();
    Picked p;
    p.documentId = context.Find("documentId")->AsString();
    p.revision = context.Find("revision")->AsString();
    const simhost::Json* selection = context.Find("selection");
    if (selection != nullptr && index < selection->AsArray().size())
      p.reference = selection->AsArray()[index].Find("reference")->AsString();
    return p;
  }
  std::string ObjectData(const std::string& action, const Picked& p, const std::string& extra = "") {
    return R"({"action":")" + action + R"(","namespace":"panel.one",)" + p.Members() + extra + "}";
  }

  simhost::DictionaryRefs& dictionaries() { return host().Service<simhost::DictionaryRefs>(); }
};

}  // namespace pexa_test
