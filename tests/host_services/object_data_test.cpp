#include <gtest/gtest.h>

#include <string>

#include "sdk/suites/ai_dictionary.h"
#include "tests/host_services/artwork_native_fixture.h"

namespace {

using pexa_test::ArtworkNativeTest;

constexpr char kKey[] = "com.pexaworks.data.panel.one";

class ObjectDataTest : public ArtworkNativeTest {
 protected:
  void SetUp() override {
    Start();
    rect_ = AddRects(1)[0];
  }
  simhost::Art& rect() { return *doc().art(rect_); }
  // The text stored under the test's namespace, "" when there is none.
  std::string Stored() {
    if (!rect().dictionary) return "";
    auto it = rect().dictionary->find(kKey);
    return it == rect().dictionary->end() ? "" : std::get<std::string>(it->second);
  }
  void Store(const std::string& text) {
    if (!rect().dictionary) rect().dictionary.emplace();
    (*rect().dictionary)[kKey] = text;
  }
  simhost::ArtId rect_ = simhost::ArtId::None;
};

TEST_F(ObjectDataTest, WriteStoresCompactJsonNamesTheUndoEntryAndExpiresThePanelsPicture) {
  const Picked p = Pick();
  const std::string request = ObjectData("write", p, R"(,"data":{"b":[1, 2.5],"a":1})");
  simhost::Json data = Data("Object Data", request);
  EXPECT_EQ(data.Find("data")->Dump(), R"({"a":1,"b":[1,2.5]})");
  EXPECT_EQ(data.Find("namespace")->AsString(), "panel.one");
  EXPECT_EQ(data.Find("artType")->AsNumber(), 2);
  EXPECT_NE(data.Find("revision")->AsString(), p.revision);
  EXPECT_NE(data.Find("reference")->AsString(), p.reference);
  EXPECT_EQ(data.Find("documentId")->AsString(), p.documentId);
  EXPECT_EQ(Stored(), R"({"a":1,"b":[1,2.5]})");
  EXPECT_TRUE(doc().state().modified);
  ASSERT_NE(doc().history().UndoText(), nullptr);
  EXPECT_EQ(*doc().history().UndoText(), "修改佩克对象数据");

  EXPECT_EQ(Refusal("Object Data", request), "Document or selection changed; reload the selected object");

  // The host announces the changed art after the message, so the panel reads with a fresh context;
  // undo in the host brings the earlier state back.
  EXPECT_EQ(Data("Object Data", ObjectData("read", Pick())).Find("data")->Dump(), R"({"a":1,"b":[1,2.5]})");
  ASSERT_TRUE(host().Undo());
  EXPECT_EQ(Stored(), "");
  ASSERT_NE(doc().history().RedoText(), nullptr);
  EXPECT_EQ(*doc().history().RedoText(), "重做修改佩克对象数据");
}

TEST_F(ObjectDataTest, ReadWithoutADictionaryAnswersNullAndMakesNone) {
  const Picked p = Pick();
  simhost::Json data = Data("Object Data", ObjectData("read", p));
  EXPECT_TRUE(data.Find("data")->IsNull());
  EXPECT_EQ(data.Find("revision")->AsString(), p.revision);
  EXPECT_EQ(data.Find("reference")->AsString(), p.reference);
  EXPECT_FALSE(rect().dictionary.has_value());
  EXPECT_FALSE(doc().state().modified);
}

TEST_F(ObjectDataTest, RemoveOfNothingStillChangesTheRevisionAndMarksTheDocument) {
  Store("{\"kept\":true}");
  (*rect().dictionary)["other"] = std::string("x");
  simhost::Json data = Data("Object Data", ObjectData("remove", Pick()));
  EXPECT_TRUE(data.Find("data")->IsNull());
  EXPECT_EQ(Stored(), "");
  EXPECT_EQ(rect().dictionary->count("other"), 1u);
  data = Data("Object Data", ObjectData("remove", Pick()));
  EXPECT_TRUE(data.Find("data")->IsNull());
  EXPECT_TRUE(doc().state().modified);
}

TEST_F(ObjectDataTest, SizeLimitIsSixteenKibibytesOfCompactText) {
  // {"a":"…","b":"…"} is 15 bytes around its two strings (a request's string holds at most 8,192).
  auto write = [this](const Picked& p, size_t bytes) {
    const size_t strings = bytes - 15;
    return ObjectData("write", p,
                      R"(,"data":{"a":")" + std::string(strings / 2, 'x') + R"(","b":")" +
                          std::string(strings - strings / 2, 'y') + "\"}");
  };
  Data("Object Data", write(Pick(), 16384));
  EXPECT_EQ(Stored().size(), 16384u);
  EXPECT_EQ(Refusal("Object Data", write(Pick(), 16385)), "Object data exceeds 16 KiB");
  EXPECT_EQ(Stored().size(), 16384u);
}

TEST_F(ObjectDataTest, RefusalsComeInTheirOrderAndChangeNothing) {
  const Picked p = Pick();
  struct Case {
    std::string request;
    const char* message;
  } cases[] = {
      {R"({"action":"read","namespace":"n","extra":1})", "Unknown field: extra"},
      {R"({"namespace":"n"})", "Missing field: action"},
      {R"({"action":"read","namespace":"bad name"})", "Identifier must use letters, digits, . _ -"},
      {R"({"action":"read","namespace":""})", "Invalid identifier"},
      {R"({"action":"copy","namespace":"n"})", "Unknown object data action"},
      {R"({"action":"read","namespace":"n","documentId":"other","revision":")" + p.revision +
           R"(","reference":")" + p.reference + "\"}",
       "Document changed; reload the selected object"},
      {R"({"action":"read","namespace":"n","documentId":")" + p.documentId + R"(","revision":"0","reference":")" +
           p.reference + "\"}",
       "Document or selection changed; reload the selected object"},
      {R"({"action":"read","namespace":"n","documentId":")" + p.documentId + R"(","revision":")" + p.revision +
           R"(","reference":"made-up"})",
       "Object reference expired; reload the selected object"},
      {ObjectData("write", p, R"(,"data":[1])"), "Object data must be an object"},
      {ObjectData("write", p), "Missing field: data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(Refusal("Object Data", c.request), c.message);
  }
  EXPECT_EQ(Stored(), "");
  EXPECT_FALSE(doc().state().modified);
  EXPECT_EQ(Pick().revision, p.revision);
}

TEST_F(ObjectDataTest, HiddenOrLockedObjectsContainersAndLayersAreRefusedBeforeTheData) {
  struct Case {
    const char* what;
    void (*make)(simhost::Document&, simhost::ArtId);
  } cases[] = {
      {"locked object", [](simhost::Document& d, simhost::ArtId id) { d.art(id)->locked = true; }},
      {"hidden group", [](simhost::Document& d, simhost::ArtId id) {
         simhost::ArtId group = pexa_test::AddGroup(d);
         EXPECT_TRUE(d.Move(id, simhost::Place::InsideTop, group));
         d.art(group)->hidden = true;
       }},
      {"locked layer", [](simhost::Document& d, simhost::ArtId id) { d.layer(d.LayerOf(id))->locked = true; }},
      {"hidden parent layer", [](simhost::Document& d, simhost::ArtId id) {
         simhost::LayerId outer = d.AddLayer("Outer", 0);
         simhost::LayerId inner = d.AddLayer("Inner", 0, outer);
         EXPECT_TRUE(d.Move(id, simhost::Place::InsideTop, d.layer(inner)->group));
         d.layer(outer)->hidden = true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host().OpenDocument(simhost::Document::New());
    rect_ = AddRects(1)[0];
    c.make(doc(), rect_);
    doc().SetSelected(rect_, true);
    EXPECT_EQ(Refusal("Object Data", ObjectData("write", Pick(), R"(,"data":[1])")),
              "Object or its parent is hidden or locked");
    EXPECT_FALSE(rect().dictionary.has_value());
    EXPECT_FALSE(doc().state().modified);
  }
}

TEST_F(ObjectDataTest, ADeletedObjectNoLongerExists) {
  const Picked p = Pick();
  ASSERT_TRUE(doc().Delete(rect_));
  // The deletion here is not announced, so the revision still holds.
  EXPECT_EQ(Refusal("Object Data", ObjectData("read", p)), "Object no longer exists");
}

TEST_F(ObjectDataTest, AHostThatKeepsAnotherValueIsRefusedAndThePreviousEntryComesBack) {
  for (const char* previous : {"", R"({"old":1})"}) {
    SCOPED_TRACE(previous);
    if (*previous != '\0') Store(previous);
    dictionaries().StoreOtherStrings("{\"lost\":1}");
    EXPECT_EQ(Refusal("Object Data", ObjectData("write", Pick(), R"(,"data":{"new":1})")),
              "Host did not store the expected object metadata");
    EXPECT_EQ(Stored(), previous);
  }
  // A refused write of the host is its stage; the entry stays.
  host().Suites().SetFunctionFailure(kAIDictionarySuite, 8, 34, kBadParameterCode);
  EXPECT_EQ(Refusal("Object Data", ObjectData("write", Pick(), R"(,"data":{"new":1})")),
            "Write object metadata (SDK 1346458189)");
  EXPECT_EQ(Stored(), R"({"old":1})");
}

TEST_F(ObjectDataTest, AnEntryThatIsNotJsonFailsReadingButCanBeRepaired) {
  Store("{broken");
  EXPECT_EQ(Refusal("Object Data", ObjectData("read", Pick())), "Expected JSON string");
  simhost::Json data = Data("Object Data", ObjectData("write", Pick(), R"(,"data":{"fixed":true})"));
  EXPECT_EQ(data.Find("data")->Dump(), R"({"fixed":true})");
  Store("[not an object");
  data = Data("Object Data", ObjectData("remove", Pick()));
  EXPECT_TRUE(data.Find("data")->IsNull());
}

}  // namespace
