// Live objects through the "Live Object" native service and the host's plugin-group messages: the
// plugin art the plug-in builds (data block, control path, result), the panel's actions and their
// refusals, and the rebuilds after the user edits the control path.
#include <string>
#include <vector>

#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_path.h"
#include "sdk/suites/ai_plugin_group.h"
#include "simhost/document/plugin_arts.h"
#include "simhost/messages.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/plugin_groups.h"
#include "simhost/ui/plugin_art_edits.h"
#include "tests/host_services/native_host_fixture.h"

namespace pexa {
namespace {

using simhost::ArtId;
using simhost::ArtKind;

// Written as the plug-in stores it: compact, members in key order.
constexpr char kScene[] =
    R"({"items":[{"from":"a","id":"l","to":"b","type":"line"}],"name":"Measure","protocol":1,)"
    R"("steps":[{"key":"a","prompt":"First"},{"key":"b","prompt":"Second"}]})";
constexpr char kPoints[] = R"({"a":[10,20],"b":[110,20]})";
// Both positions select the suite function that SetFunctionFailure or SetFunctionFailureAt makes
// fail, so they must match the order of functions in the plugin group suite.
constexpr size_t kPluginGroupPosition_SetDataRange = 4;
constexpr size_t kPluginGroupPosition_MarkClean = 9;

// The expected data block, compared byte for byte, hence the keys in order and no spaces. With the
// default model "{}" the wrapper adds 32 bytes to the scene: 9 before the model, 2 for it, 9
// before the scene and 12 after, which the size tests depend on.
std::string StoredData(const std::string& scene, const std::string& model = "{}") {
  return R"({"model":)" + model + R"(,"scene":)" + scene + R"(,"schema":1})";
}

// The tests send JSON requests to the "Live Object" service and then look at the simulated
// document directly. Create makes an object, Fresh selects it and fetches a current description,
// and About turns such a description into the next request; Describe flattens art to text so that
// whole trees compare in one line.
class LiveObjectTest : public pexa_test::NativeHostTest {
 protected:
  simhost::Document& doc() { return host().CurrentDocument(); }
  simhost::PluginGroups& groups() { return host().Service<simhost::PluginGroups>(); }

  std::string DocumentId() { return Data("Host Context", "{}").Find("documentId")->AsString(); }
  // `extra` is spliced in just before the closing brace, so it must be empty or begin with a
  // comma. The scene and points are inserted as raw JSON, which lets a test pass malformed values.
  std::string CreateRequest(const std::string& scene = kScene, const std::string& points = kPoints,
                            const std::string& extra = "") {
    return R"({"action":"create","documentId":")" + DocumentId() + R"(","scene":)" + scene + R"(,"points":)" +
           points + extra + "}";
  }
  // For requests expected to succeed; refusals are tested by giving CreateRequest's text to
  // Refusal instead.
  simhost::Json Create(const std::string& scene = kScene, const std::string& points = kPoints,
                       const std::string& extra = "") {
    return Data("Live Object", CreateRequest(scene, points, extra));
  }
  // A request naming the object `described` describes.
  static std::string About(const char* action, const simhost::Json& described, const std::string& extra = "") {
    // Reference, document id and revision all come from one description, so a request built from
    // an old description is stale as a whole. As in CreateRequest, `extra` must begin with a
    // comma.
    return std::string(R"({"action":")") + action + R"(","reference":")" + described.Find("reference")->AsString() +
           R"(","documentId":")" + described.Find("documentId")->AsString() + R"(","revision":")" +
           described.Find("revision")->AsString() + "\"" + extra + "}";
  }

  // The object as "selected" describes it now: every change of the document (the reply's own
  // included) moves the context revision on, so a panel reads references afresh.
  simhost::Json Fresh(ArtId live) {
    // The earlier selection has to go first: a live object selected together with other art is
    // described as null, and the tests go on to read fields of the result.
    doc().DeselectAll();
    doc().SetSelected(live, true);
    (void)Data("Host Context", "{}");  // the host tells of the new selection after this message
    // The pointer from Find leads into the temporary reply; returning by value copies the object
    // before that reply is destroyed.
    return *Data("Live Object", R"({"action":"selected"})").Find("object");
  }

  // The plugin art of the current layer, front to back.
  std::vector<ArtId> LiveArts() {
    std::vector<ArtId> found;
    std::as_const(doc()).ForEachArt([&](const simhost::Art& a) {
      // Plugin art of any group counts, so an unexpected plugin object would also show up in the
      // tests that expect none or one.
      if (a.IsPluginArt()) found.push_back(a.id());
    });
    return found;
  }
  ArtId OnlyLiveArt() {
    const std::vector<ArtId> arts = LiveArts();
    // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and
    // this function returns one. With several arts the failure is recorded and the first is used;
    // with none the result is ArtId::None.
    EXPECT_EQ(arts.size(), 1u);
    return arts.empty() ? ArtId::None : arts[0];
  }
  // There is no null check, so the id must name art that exists; after a deletion or an expansion
  // an id of the removed object must not be passed.
  const simhost::Art& Art(ArtId id) { return *std::as_const(doc()).art(id); }
  // "kind name" of art with a path's anchors and a group's members, as the document holds them.
  std::string Describe(ArtId id) {
    // Recurses through groups. A path "l" from 10,20 to 110,20 gives "path l 10,20 110,20", and an
    // unnamed group around it gives "group [path l 10,20 110,20]". Art that is neither path nor
    // group appears as "other".
    const simhost::Art& a = Art(id);
    if (a.kind() == ArtKind::Path) {
      std::string text = "path " + a.name;
      // Coordinates are cut to whole numbers, so a difference below one unit can go unnoticed
      // here, and handles are left out; tests that care about handles compare the segments
      // themselves.
      for (const simhost::Segment& s : a.segments)
        text += " " + std::to_string(static_cast<int>(s.p.x)) + "," + std::to_string(static_cast<int>(s.p.y));
      return text;
    }
    std::string text = (a.kind() == ArtKind::Group ? "group " : "other ") + a.name + "[";
    for (size_t i = 0; i < a.children().size(); ++i) text += (i ? "; " : "") + Describe(a.children()[i]);
    return text + "]";
  }
  std::string Result(ArtId live) { return Describe(simhost::PluginResultGroup(doc(), live)); }
  std::string Edit(ArtId live) { return Describe(simhost::PluginEditGroup(doc(), live)); }
  // Counts from the last time `sent` was cleared, or from the start of the test. Tests that watch
  // one edit clear the list first to drop the messages of the creation.
  size_t Sent(const std::string& selector) {
    size_t n = 0;
    for (const simhost::SentPluginGroupMessage& m : groups().sent) n += m.selector == selector;
    return n;
  }
};

TEST_F(LiveObjectTest, CreateBuildsTheObjectItsControlPathAndItsResultAsOneUndoableStep) {
  Start();
  const simhost::Json object = Create();
  EXPECT_EQ(object.Find("artType")->AsNumber(), 10);
  EXPECT_EQ(object.Find("name")->AsString(), "Measure");
  EXPECT_EQ(object.Find("schema")->AsNumber(), 1);
  EXPECT_EQ(object.Find("scene")->Dump(), kScene);
  EXPECT_EQ(object.Find("model")->Dump(), "{}");
  EXPECT_EQ(object.Find("points")->Dump(), kPoints);
  EXPECT_EQ(object.Find("documentId")->AsString(), DocumentId());
  // The line runs from 10,20 to 110,20 and the bounds add half a unit on each side: 9.5 and 110.5
  // across, 20.5 and 19.5 upwards, with the larger y given first.
  EXPECT_EQ(object.Find("bounds")->Dump(), "[9.5,20.5,110.5,19.5]");  // the result's stroked line alone

  const ArtId live = OnlyLiveArt();
  EXPECT_EQ(Art(live).plugin().group, "Pexa Live Scene");
  EXPECT_EQ(Art(live).plugin().data, StoredData(kScene));
  // The edit group holds a single open path with one anchor for each step, in step order. That
  // order is how an anchor is matched to its key, since the points are not in the data block.
  EXPECT_EQ(Edit(live), "group [path 佩克控制点 10,20 110,20]");
  const simhost::Art& control = Art(Art(simhost::PluginEditGroup(doc(), live)).children()[0]);
  EXPECT_FALSE(control.closed);
  // Neither filled nor stroked, so the control path adds no visible paint of its own to the
  // artwork.
  EXPECT_FALSE(control.style().fillPaint || control.style().strokePaint);
  // Each anchor equals a corner built from its own point, so the control path consists of straight
  // segments.
  for (const simhost::Segment& s : control.segments) EXPECT_EQ(s, simhost::Segment::Corner(s.p));
  // Two levels: the outer group belongs to the plugin art, and the inner one holds the rendered
  // items. A rebuild replaces the inner group, while the outer one stays.
  EXPECT_EQ(Result(live), "group [group [path l 10,20 110,20]]");
  const simhost::PluginGroupRecord& group = groups().groups.at(0);
  EXPECT_EQ(group.description, "Pexa editable scene");
  EXPECT_EQ(group.options, 8192);
  // Major and minor version folded into one number: 1 * 10 + 0 for version 1.0.
  EXPECT_EQ(group.major * 10 + group.minor, 10);

  // Its own build edits were kept valid: no update followed.
  EXPECT_GT(Sent("AI Notify Edits"), 0u);
  // Only edit notices are held to this answer. The build changes art inside the object, and
  // answering "valid" to its own edits keeps the host from asking for an update of what was just
  // built.
  for (const simhost::SentPluginGroupMessage& m : groups().sent)
    if (m.code == kAIEditOperationCode) {
      EXPECT_EQ(m.answer, kAIPluginGroupValidCode);
    }
  EXPECT_EQ(Sent("AI Update"), 0u);

  ASSERT_NE(doc().history().UndoText(), nullptr);
  EXPECT_EQ(*doc().history().UndoText(), "创建佩克可编辑对象");
  // A single undo must take away the plugin art together with its control path and result; a
  // second undo step would leave part of the object behind.
  ASSERT_TRUE(host().Undo());
  EXPECT_TRUE(LiveArts().empty());
  ASSERT_NE(doc().history().RedoText(), nullptr);
  EXPECT_EQ(*doc().history().RedoText(), "重做佩克可编辑对象");
}

// Each request breaks one rule, and the expected text shows which check answers first. The
// document is inspected after each one, because a refusal that came after art was made could leave
// a remnant.
TEST_F(LiveObjectTest, CreateRefusesBeforeAnythingIsMade) {
  Start();
  // The wrapper {"k":""} takes 8 bytes, so 4097 - 8 letters make a model of exactly 4,097 bytes,
  // one over the limit.
  const std::string model4097 = R"(,"model":{"k":")" + std::string(4097 - 8, 'x') + R"("})";
  // Dropping the scene's opening brace lets the "mode" member be put in front of the others. The
  // result is a well-formed scene refused only for its mode.
  const std::string dataScene = R"({"mode":"data",)" + std::string(kScene).substr(1);
  // The only item is marked as not committed, so the scene is valid but would leave an object with
  // nothing to see.
  const std::string hidden = R"({"items":[{"commit":false,"from":"a","id":"l","to":"b","type":"line"}],)"
                             R"("name":"Measure","protocol":1,"steps":[{"key":"a"},{"key":"b"}]})";
  struct Case {
    std::string request;
    const char* refusal;
  };
  // The point cases separate the checks: one or three points for two steps fail on the count,
  // while "a" and "c" have the right count and fail on the missing "b". Likewise "grow" with the
  // usual fields is an unknown action, but with "points" the unknown field is reported first.
  const Case cases[] = {
      {R"({"action":"create","documentId":"elsewhere","scene":{},"points":{}})", "Document changed before creation"},
      {CreateRequest(kScene, kPoints, R"(,"model":[1])"), "Live object model must be an object of at most 4 KiB"},
      {CreateRequest(kScene, kPoints, model4097), "Live object model must be an object of at most 4 KiB"},
      {CreateRequest(kScene, R"({"a":[1,2]})"), "Every scene point must be supplied"},
      {CreateRequest(kScene, R"({"a":[1,2],"b":[3,4],"c":[5,6]})"), "Every scene point must be supplied"},
      {CreateRequest(kScene, R"({"a":[1,2],"c":[5,6]})"), "Missing field: b"},
      {CreateRequest(kScene, R"({"a":[1],"b":[3,4]})"), "Invalid confirmed point"},
      {CreateRequest(dataScene), "Editable scene must create artwork"},
      {CreateRequest(hidden), "Live object has no visible output"},
      {CreateRequest(kScene, kPoints, R"(,"extra":1)"), "Unknown field: extra"},
      {R"({"action":"grow","reference":"r","documentId":"d","revision":"1"})", "Unknown live object action"},
      {R"({"action":"grow","points":{}})", "Unknown field: points"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Refusal("Live Object", c.request), c.refusal) << c.request.substr(0, 120);
    // Checked inside the loop so that a remnant is blamed on the request that left it.
    EXPECT_TRUE(LiveArts().empty()) << c.request.substr(0, 120);
  }
  // A model of exactly 4,096 bytes is taken.
  const std::string model4096 = R"({"k":")" + std::string(4096 - 8, 'x') + R"("})";
  // The other side of the limit: 4096 - 8 letters plus the 8 bytes of wrapper. The dump also shows
  // that the model comes back unchanged.
  EXPECT_EQ(Create(kScene, kPoints, R"(,"model":)" + model4096).Find("model")->Dump(), model4096);
}

// Padded with text items that are never committed, so that the stored data has an exact size.
std::string PaddedScene(size_t dataBytes) {
  // The result is a scene whose whole data block, wrapper included, has `dataBytes` bytes. Head
  // and tail keep the members in the stored key order, so the text can be compared with a dump
  // unchanged.
  const std::string head = R"({"items":[{"from":"a","id":"l","to":"b","type":"line"})";
  const std::string tail = R"(],"name":"Measure","protocol":1,"steps":[{"key":"a"},{"key":"b"}]})";
  // The number keeps the item ids distinct. Apart from the padding an item takes 59 bytes plus the
  // digits of its number: 60 for p0 to p9 and 61 from p10 on.
  auto pad = [](int i, size_t n) {
    return R"(,{"at":"a","commit":false,"id":"p)" + std::to_string(i) + R"(","text":")" + std::string(n, 'x') +
           R"(","type":"text"})";
  };
  std::string scene = head;
  // Full items of 1,024 letters are added as long as the block still fits. For 24,576 bytes that
  // is 22 of them: the bare block takes 152, ten items of 1,084 and twelve of 1,085 bring it to
  // 24,012.
  int i = 0;
  while (StoredData(scene + pad(i, 1024) + tail).size() <= dataBytes) scene += pad(i++, 1024);
  // The last item fills what is left: 24,576 - 24,012 - 61 gives 503 letters. The subtraction is
  // unsigned, so the size asked for must leave room for an empty item; 24,576 and 24,577 do, with
  // 503 and 504 letters.
  const size_t rest = dataBytes - StoredData(scene + pad(i, 0) + tail).size();
  return scene + pad(i, rest) + tail;
}

TEST_F(LiveObjectTest, TheDataBlockHoldsAtMost24KiB) {
  Start();
  const std::string fits = PaddedScene(24576);
  // Guards the helper itself: if the padding were off by a byte, the limit below would be tested
  // at the wrong size.
  ASSERT_EQ(StoredData(fits).size(), 24576u);
  EXPECT_EQ(Create(fits).Find("scene")->Dump(), fits);
  EXPECT_EQ(Art(OnlyLiveArt()).plugin().data, StoredData(fits));
  // One byte more is refused, and the object made before it remains the only one, so the refused
  // creation added none.
  EXPECT_EQ(Refusal("Live Object", CreateRequest(PaddedScene(24577))), "Live object data exceeds 24 KiB");
  EXPECT_EQ(LiveArts().size(), 1u);
}

// The block is written straight into the document, past the plug-in's own checks on creation, to
// stand for data that was changed elsewhere. Reading has to repeat the checks of size, fields,
// schema, model and scene.
TEST_F(LiveObjectTest, ReadRefusesADataBlockItCannotTrust) {
  Start();
  Create();
  const ArtId live = OnlyLiveArt();
  // One description serves the whole loop: setting the data directly does not make the reference
  // stale, so each refusal comes from the data and not from the revision.
  const simhost::Json object = Fresh(live);
  const std::string big = PaddedScene(24577);
  struct Case {
    std::string data;
    const char* refusal;
  };
  const Case cases[] = {
      {StoredData(big), "Unsupported or missing live object data"},
      {"", "Unsupported or missing live object data"},
      {R"({"model":{},"scene":)" + std::string(kScene) + R"(,"schema":1,"x":1})", "Unknown field: x"},
      {R"({"model":{},"scene":)" + std::string(kScene) + R"(,"schema":2})", "Unsupported live object schema"},
      {R"({"model":{},"scene":)" + std::string(kScene) + R"(,"schema":"1"})", "Expected number"},
      {R"({"model":[],"scene":)" + std::string(kScene) + R"(,"schema":1})", "Invalid live object model"},
      {R"({"model":{},"schema":1})", "Missing field: scene"},
      {StoredData(R"({"mode":"data",)" + std::string(kScene).substr(1)), "Invalid live object scene"},
      {"{not json", "Expected string"},
  };
  for (const Case& c : cases) {
    doc().art(live)->plugin().data = c.data;
    const std::string refusal = Refusal("Live Object", About("read", object));
    // "Expected string" is only a marker in the table for text that is not JSON. The wording
    // belongs to the parser, so the test just asks for some refusal.
    if (std::string(c.refusal) == "Expected string")
      EXPECT_NE(refusal, "") << c.data.substr(0, 60);  // the parser's own text
    else
      EXPECT_EQ(refusal, c.refusal) << c.data.substr(0, 60);
    EXPECT_EQ(Art(live).plugin().data, c.data);  // a read changes nothing
  }
}

TEST_F(LiveObjectTest, TheSelectionDesignatesOneLiveObjectOrNone) {
  Start();
  EXPECT_EQ(Data("Live Object", R"({"action":"selected"})").Dump(), R"({"object":null})");
  Create();
  const ArtId live = OnlyLiveArt();
  const ArtId control = Art(simhost::PluginEditGroup(doc(), live)).children()[0];
  const ArtId other = doc().NewArt(ArtKind::Path, simhost::Place::InsideTop);
  // Replaces the selection and returns the whole reply, so that callers can tell a described
  // object from a null one.
  auto select = [&](std::vector<ArtId> arts) {
    doc().DeselectAll();
    for (ArtId id : arts) doc().SetSelected(id, true);
    return Data("Live Object", R"({"action":"selected"})");
  };
  // The live object itself and a path inside its edit group both designate it. Mixed with other
  // art, or with only other art selected, the reply is null rather than a refusal.
  EXPECT_EQ(select({live}).Find("object")->Find("points")->Dump(), kPoints);
  EXPECT_EQ(select({control}).Find("object")->Find("name")->AsString(), "Measure");
  EXPECT_TRUE(select({live, other}).Find("object")->IsNull());
  EXPECT_TRUE(select({other}).Find("object")->IsNull());
  // A second live object selected with the first designates neither.
  Create();
  const std::vector<ArtId> both = LiveArts();
  ASSERT_EQ(both.size(), 2u);
  EXPECT_TRUE(select(both).Find("object")->IsNull());

  std::vector<ArtId> many;
  // With 257 arts selected the service refuses, although none of them is a live object and a
  // smaller selection like this would give null.
  for (int i = 0; i < 257; ++i) many.push_back(doc().NewArt(ArtKind::Path, simhost::Place::InsideTop));
  doc().DeselectAll();
  for (ArtId id : many) doc().SetSelected(id, true);
  EXPECT_EQ(Refusal("Live Object", R"({"action":"selected"})"), "Select a single editable object");
  // The 257 paths are still selected, yet the unknown field is what gets reported: the request is
  // checked before the selection is looked at.
  EXPECT_EQ(Refusal("Live Object", R"({"action":"selected","x":1})"), "Unknown field: x");
}

// A selection inside an edit group is found through the edit groups of every plugin art, at most
// 10,000 of them.
TEST_F(LiveObjectTest, TheEditGroupTableHoldsAtMostTenThousandPluginArts) {
  Start();
  Create();
  const ArtId first = OnlyLiveArt();
  const ArtId control = Art(simhost::PluginEditGroup(doc(), first)).children()[0];
  // Starts at 1 because the created object is already one of the 10,000. The rest are bare plugin
  // arts given a group name and data directly, which spares building each one through the service.
  for (int i = 1; i < 10000; ++i) {
    const ArtId made = doc().NewPluginArt(simhost::Place::InsideBottom);
    doc().art(made)->plugin() = {"Pexa Live Scene", StoredData(kScene)};
  }
  doc().DeselectAll();
  // Selecting the control path instead of the object forces the search through the edit groups,
  // the case that the limit applies to.
  doc().SetSelected(control, true);
  EXPECT_EQ(Data("Live Object", R"({"action":"selected"})").Find("object")->Find("name")->AsString(), "Measure");
  doc().NewPluginArt(simhost::Place::InsideBottom);  // of no group, but still plugin art
  EXPECT_EQ(Refusal("Live Object", R"({"action":"selected"})"),
            "Too many plugin objects; select the top-level Pexa object");
  // The live object itself needs no table.
  doc().DeselectAll();
  // With the same 10,001 plugin arts the request now succeeds, which is why the refusal advises
  // selecting the top-level object.
  doc().SetSelected(first, true);
  EXPECT_EQ(Data("Live Object", R"({"action":"selected"})").Find("object")->Find("name")->AsString(), "Measure");
}

TEST_F(LiveObjectTest, ReadAndUpdateNameTheObjectByItsCurrentReference) {
  Start();
  Create();
  const ArtId live = OnlyLiveArt();
  const simhost::Json object = Fresh(live);
  // A read accepts the "scene" and "model" fields but does not use them: an array as model would
  // be refused by an update, and here the reply is still the same as the description.
  EXPECT_EQ(Data("Live Object", About("read", object, R"(,"scene":{},"model":[])")).Dump(), object.Dump());
  const std::string stored = Art(live).plugin().data;

  // New prompts, a new model and another line: the steps stay.
  const std::string prompts =
      R"({"items":[{"from":"b","id":"m","to":{"op":"offset","point":"a","dx":0,"dy":50},"type":"line"}],)"
      R"("name":"Measure","protocol":1,"steps":[{"key":"a","prompt":"Start"},{"key":"b","prompt":"End"}]})";
  const simhost::Json updated =
      Data("Live Object", About("update", object, R"(,"scene":)" + prompts + R"(,"model":{"k":2})"));
  EXPECT_EQ(updated.Find("model")->Dump(), R"({"k":2})");
  EXPECT_EQ(updated.Find("points")->Dump(), kPoints);
  EXPECT_NE(updated.Find("revision")->AsString(), object.Find("revision")->AsString());
  // Line "m" starts at "b", 110,20, and ends at "a" moved by 0,50: 10,70. The points are kept from
  // the control path, as the update brings none.
  EXPECT_EQ(Result(live), "group [group [path m 110,20 10,70]]");
  EXPECT_NE(Art(live).plugin().data, stored);
  ASSERT_NE(doc().history().UndoText(), nullptr);
  EXPECT_EQ(*doc().history().UndoText(), "修改佩克对象");
  // The update moved the revision on, so the refusals below need a new description; the old
  // `object` is kept to serve as the stale one.
  const simhost::Json current = Fresh(live);

  // Each refusal changes nothing.
  const std::string now = Art(live).plugin().data;
  const std::string result = Result(live);
  const std::string model4097 = R"(,"model":{"k":")" + std::string(4097 - 8, 'x') + R"("})";
  // Three ways to alter the steps: a key renamed, the same keys in another order, and a key added.
  // Each would break the match between anchors and keys, so prompts may change but the key
  // sequence may not.
  const std::string renamed = R"({"items":[{"from":"a","id":"l","to":"c","type":"line"}],"name":"M","protocol":1,)"
                              R"("steps":[{"key":"a"},{"key":"c"}]})";
  const std::string swapped = R"({"items":[{"from":"a","id":"l","to":"b","type":"line"}],"name":"M","protocol":1,)"
                              R"("steps":[{"key":"b"},{"key":"a"}]})";
  const std::string longer = R"({"items":[{"from":"a","id":"l","to":"b","type":"line"}],"name":"M","protocol":1,)"
                             R"("steps":[{"key":"a"},{"key":"b"},{"key":"c"}]})";
  struct Case {
    std::string request;
    const char* refusal;
  };
  const Case cases[] = {
      {About("update", current, R"(,"scene":)" + renamed), "Changing the control-point schema requires a new object"},
      {About("update", current, R"(,"scene":)" + swapped), "Changing the control-point schema requires a new object"},
      {About("update", current, R"(,"scene":)" + longer), "Changing the control-point schema requires a new object"},
      {About("update", current, R"(,"scene":)" + std::string(kScene) + model4097), "Invalid live object model"},
      {About("update", current, R"(,"scene":)" + std::string(kScene) + R"(,"model":[])"), "Invalid live object model"},
      {About("update", current, R"(,"scene":)" + PaddedScene(24577)), "Live object data exceeds 24 KiB"},
      {About("update", current), "Missing field: scene"},
      {About("update", object, R"(,"scene":)" + std::string(kScene)),
       "Document or selection changed; reload the selected object"},
      {About("update", current, R"(,"points":{})"), "Unknown field: points"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Refusal("Live Object", c.request), c.refusal) << c.request.substr(0, 160);
    // Data and result are both compared after each refusal, since an update touches the two
    // separately.
    EXPECT_EQ(Art(live).plugin().data, now);
    EXPECT_EQ(Result(live), result);
  }
  // A reference of the same revision that names no object.
  std::string stale = About("read", current);
  // Only the reference is replaced; document id and revision stay current. The request therefore
  // passes the revision check and fails at the lookup of the object, which has its own message.
  stale.replace(stale.find(current.Find("reference")->AsString()), current.Find("reference")->AsString().size(), "x");
  EXPECT_EQ(Refusal("Live Object", stale), "Object reference expired; reload the selected object");
  // A plain object is not one of ours.
  doc().DeselectAll();
  const ArtId plain = doc().NewArt(ArtKind::Path, simhost::Place::InsideTop);
  doc().SetSelected(plain, true);
  (void)Data("Host Context", "{}");  // the host tells of the new selection after this message
  const simhost::Json context = Data("Host Context", "{}");
  // The plain path gets a valid reference from the host context, so the refusal is about what the
  // object is and not about a stale request.
  const simhost::Json& described = context.Find("selection")->AsArray().at(0);
  EXPECT_EQ(Refusal("Live Object", R"({"action":"read","reference":")" + described.Find("reference")->AsString() +
                                       R"(","documentId":")" + context.Find("documentId")->AsString() +
                                       R"(","revision":")" + context.Find("revision")->AsString() + "\"}"),
            "Object is not managed by Pexa");
}

TEST_F(LiveObjectTest, ExpandLeavesThePlainResultAndExpiresTheReference) {
  Start();
  Create();
  const ArtId live = OnlyLiveArt();
  const simhost::Json object = Fresh(live);
  // Taken before the expansion, because afterwards there is no plugin art left to ask for its
  // result group.
  const ArtId result = simhost::PluginResultGroup(doc(), live);
  EXPECT_EQ(Data("Live Object", About("expand", object)).Dump(), R"({"expanded":true})");
  EXPECT_TRUE(LiveArts().empty());
  // The result group survives under the same id and now carries the scene's name; inside the live
  // object it was unnamed.
  EXPECT_EQ(Describe(result), "group Measure[group [path l 10,20 110,20]]");
  EXPECT_EQ(*doc().history().UndoText(), "展开佩克对象");
  // The expansion changed the document, so the old request fails on its revision before the
  // missing object is looked for.
  EXPECT_EQ(Refusal("Live Object", About("read", object)), "Document or selection changed; reload the selected object");
}

TEST_F(LiveObjectTest, UpdateAndExpandNeedAnEditableObject) {
  Start();
  Create();
  const simhost::Json object = Fresh(OnlyLiveArt());
  // Locked directly, after the description was taken. The reference stays current, so both
  // refusals come from the lock.
  doc().art(OnlyLiveArt())->locked = true;
  EXPECT_EQ(Refusal("Live Object", About("expand", object)), "Object or its parent is hidden or locked");
  EXPECT_EQ(Refusal("Live Object", About("update", object, R"(,"scene":)" + std::string(kScene))),
            "Object or its parent is hidden or locked");
  EXPECT_EQ(LiveArts().size(), 1u);
}

// The user's edits of the control path reach the plug-in as "AI Update".
TEST_F(LiveObjectTest, TheUsersEditsOfTheControlPathRebuildTheResult) {
  Start();
  // Subscribed before anything happens: a failed rebuild has no request to answer, so the journal
  // is where its error can be seen.
  Subscribe("p1");
  Create();
  const ArtId live = OnlyLiveArt();
  // Drops the messages of the creation, so that the counts below cover the user's edit alone.
  groups().sent.clear();
  const std::string data = Art(live).plugin().data;

  simhost::PluginArtUserEdit move;
  // Anchors count from 0, so this is step "b", moved from 110,20 to 110,80.
  move.anchor = 1;
  move.to = {110, 80};
  ASSERT_TRUE(simhost::EditPluginArtAsUser(host(), live, move));
  EXPECT_EQ(Result(live), "group [group [path l 10,20 110,80]]");
  EXPECT_EQ(Art(live).plugin().data, data);  // the data stays; the points are the control path's
  ASSERT_EQ(Sent("AI Update"), 1u);
  for (const simhost::SentPluginGroupMessage& m : groups().sent) {
    // The update itself is answered with kNoErr, while the notices caused by the rebuild's own
    // edits are answered as valid. Otherwise the rebuild could call for another update.
    const ASErr expected = m.selector == "AI Update" ? ASErr{kNoErr} : ASErr{kAIPluginGroupValidCode};
    EXPECT_EQ(m.answer, expected) << m.selector;
  }
  EXPECT_GT(Sent("AI Notify Edits"), 0u);
  EXPECT_TRUE(groups().marked.empty());
  EXPECT_TRUE(JournalEvents("p1", "error").empty());

  // An extra anchor, and a second child in the edit group: reported, the result kept.
  struct Case {
    simhost::PluginArtUserEdit::Kind kind;
    const char* error;
  };
  const Case cases[] = {
      {simhost::PluginArtUserEdit::kAddAnchor, "Live object control point count has changed"},
      {simhost::PluginArtUserEdit::kAddEditChild, "Live object control structure has changed"},
  };
  for (const Case& c : cases) {
    groups().sent.clear();
    simhost::PluginArtUserEdit edit;
    edit.kind = c.kind;
    edit.to = {200, 200};
    ASSERT_TRUE(simhost::EditPluginArtAsUser(host(), live, edit));
    // The update is the only message. No edit notice follows it, so the rebuild was refused before
    // it touched the art.
    ASSERT_EQ(groups().sent.size(), 1u) << c.error;
    EXPECT_EQ(groups().sent[0].answer, kBadParameterCode);
    // Still the line from the last successful rebuild, ending at 110,80.
    EXPECT_EQ(Result(live), "group [group [path l 10,20 110,80]]");
    const std::vector<simhost::Json> errors = JournalEvents("p1", "error");
    ASSERT_FALSE(errors.empty());
    // The last event is read because the journal may still hold the error of the case before.
    EXPECT_EQ(errors.back().Find("operation")->AsString(), "liveObject.rebuild");
    EXPECT_EQ(errors.back().Find("message")->AsString(), c.error);
  }

  // A deleted object has nothing left to update.
  groups().sent.clear();
  simhost::PluginArtUserEdit removal;
  removal.kind = simhost::PluginArtUserEdit::kDelete;
  ASSERT_TRUE(simhost::EditPluginArtAsUser(host(), live, removal));
  EXPECT_TRUE(groups().sent.empty());
}

// Messages of other groups and selectors are not the plug-in's; outside a build no edit is its own.
TEST_F(LiveObjectTest, OnlyItsOwnBuildEditsAreKeptValid) {
  Start();
  Create();
  const ArtId live = OnlyLiveArt();
  simhost::PluginGroupNotice notice{groups().HandleOf("Pexa Live Scene"), simhost::ArtHandle(live), 0, 0};
  // Another group's messages and unknown selectors are not ours.
  simhost::PluginGroupNotice foreign = notice;
  // Without a group handle the message is not recognised as the plug-in's and is answered with
  // kNoErr, as is an unknown selector below.
  foreign.entry = nullptr;
  EXPECT_EQ(simhost::SendPluginGroupMessage(host(), "AI Update", foreign), kNoErr);
  EXPECT_EQ(simhost::SendPluginGroupMessage(host(), "AI Other", notice), kNoErr);
  // Outside a build, the plug-in keeps no edit valid, attach notices included.
  notice.time = kAIAfterOperationTime;
  notice.code = kAIEditOperationCode;
  // The same kind of notice is answered as valid during a build. Here kNoErr leaves the host free
  // to ask for an update, which is how a user's edit leads to a rebuild.
  EXPECT_EQ(simhost::SendPluginGroupMessage(host(), "AI Notify Edits", notice), kNoErr);
  notice.code = kAIAttachOperationCode;
  EXPECT_EQ(simhost::SendPluginGroupMessage(host(), "AI Notify Edits", notice), kNoErr);
  // An update outside a build rebuilds from the control path.
  const std::string before = Result(live);
  // The control path has not moved since the creation, so the rebuild must arrive at the same
  // result.
  EXPECT_EQ(simhost::SendPluginGroupMessage(host(), "AI Update", notice), kNoErr);
  EXPECT_EQ(Result(live), before);
}

// An update stages the new result beside the old one, stores the new data, deletes the old result
// and then marks the object clean. Each part breaks one of these steps, and what must remain
// depends on whether the old result is already gone.
TEST_F(LiveObjectTest, AFailedRebuildKeepsTheOldResultAndDataUntilTheSwap) {
  Start();
  Create();
  const ArtId live = OnlyLiveArt();
  const std::string data = Art(live).plugin().data;
  const std::string result = Result(live);
  const std::string other =
      R"({"items":[{"from":"b","id":"m","to":"a","type":"line"}],"name":"Measure","protocol":1,)"
      R"("steps":[{"key":"a"},{"key":"b"}]})";

  // The new data cannot be stored: the staged result goes, the old data is written back.
  host().Suites().SetFunctionFailureAt(kAIPluginGroupSuite, kAIPluginGroupSuiteVersion,
                                       kPluginGroupPosition_SetDataRange, kBadParameterCode, 1);
  // Only the first SetDataRange call fails, so writing back the old data succeeds. The number in
  // the message is the injected kBadParameterCode in decimal.
  EXPECT_EQ(Refusal("Live Object", About("update", Fresh(live), R"(,"scene":)" + other)),
            "Store live object data (SDK 1346458189)");
  EXPECT_EQ(Art(live).plugin().data, data);
  EXPECT_EQ(Result(live), result);

  // Completing the update fails after the old result was deleted: the new data stays with the
  // new result, and the failure is reported.
  const simhost::Json again = Fresh(live);
  // By now the old result is deleted and cannot be restored. Putting the old data back would leave
  // it at odds with the new result, so the new pair is kept.
  host().Suites().SetFunctionFailure(kAIPluginGroupSuite, kAIPluginGroupSuiteVersion, kPluginGroupPosition_MarkClean,
                                     kBadParameterCode);
  EXPECT_EQ(Refusal("Live Object", About("update", again, R"(,"scene":)" + other)),
            "Complete live object update (SDK 1346458189)");
  EXPECT_EQ(Art(live).plugin().data, StoredData(other));
  EXPECT_EQ(Result(live), "group [group [path m 110,20 10,20]]");

  // SetFunctionFailure stays in force until cleared, unlike the failure set for a single call.
  host().Suites().ClearFunctionFailures();

  // The staged result cannot be removed either: the old data is still written back, and the
  // user is told to look at the document; the next rebuild refuses the two results.
  host().Suites().SetFunctionFailureAt(kAIPluginGroupSuite, kAIPluginGroupSuiteVersion,
                                       kPluginGroupPosition_SetDataRange, kBadParameterCode, 1);
  const simhost::Json last = Fresh(live);
  // With DisposeArt failing as well, the staged result cannot be removed. Two separate failures
  // are needed: the first SetDataRange call starts the rollback, and this one breaks it.
  host().Suites().SetFunctionFailure(kAIArtSuite, kAIArtSuiteVersion19, 1, kBadParameterCode);  // DisposeArt
  EXPECT_EQ(Refusal("Live Object", About("update", last, R"(,"scene":)" + std::string(kScene))),
            "Live update and rollback failed; inspect the document before retrying");
  host().Suites().ClearFunctionFailures();
  EXPECT_EQ(Art(live).plugin().data, StoredData(other));
  // The old result and the staged one stand side by side. The data was still written back, so it
  // belongs to the old one.
  EXPECT_EQ(Art(simhost::PluginResultGroup(doc(), live)).children().size(), 2u);
  // No failure is set any more. The refusal comes from finding two results where one is expected,
  // as the update cannot tell which to replace.
  EXPECT_EQ(Refusal("Live Object", About("update", Fresh(live), R"(,"scene":)" + std::string(kScene))),
            "Live result structure has changed");
}

TEST_F(LiveObjectTest, CreationDeletesTheHalfBuiltObject) {
  Start();
  // The data reads back differently from what was stored, so creation fails at its verification,
  // with the plugin art already in the document, and has to delete it.
  groups().alterDataReadBack = true;
  EXPECT_EQ(Refusal("Live Object", CreateRequest()), "Live object data verification failed");
  EXPECT_TRUE(LiveArts().empty());
  groups().alterDataReadBack = false;
  // Rendering fails after a complete build, and the object cannot be deleted either.
  host().Suites().SetFunctionFailure(kAIPluginGroupSuite, kAIPluginGroupSuiteVersion, kPluginGroupPosition_MarkClean,
                                     kBadParameterCode);
  // Set for the first call only, which is the one the rollback makes. The object then stays in the
  // document, and the message asks the user to look at it.
  host().Suites().SetFunctionFailureAt(kAIArtSuite, kAIArtSuiteVersion19, 1, kBadParameterCode, 1);  // DisposeArt
  EXPECT_EQ(Refusal("Live Object", CreateRequest()),
            "Live rendering and rollback failed; inspect the document before retrying");
  EXPECT_EQ(LiveArts().size(), 1u);
}

TEST_F(LiveObjectTest, WithoutPluginGroupsLiveObjectsAreUnavailable) {
  // Must come before Start, so that the plug-in already finds the suite missing when it starts. It
  // still runs, and only live objects are refused.
  host().Suites().SetMissingAll(kAIPluginGroupSuite);
  Start();
  EXPECT_EQ(Refusal("Live Object", R"({"action":"selected"})"), "Editable objects are unavailable in this host");
  // Copied out of the reply, which is a temporary that ends with this statement; a pointer kept
  // from Find would dangle.
  const simhost::Json live = *Data("Host Capabilities", "{}").Find("features")->Find("liveObject");
  EXPECT_FALSE(live.Find("available")->AsBool());
  // The capability reply names the missing suite and the error, whereas a request gets the general
  // sentence above.
  EXPECT_EQ(live.Find("reason")->AsString(), "AI Plugin Group Suite (SDK 1394689636)");
}

}  // namespace
}  // namespace pexa
