#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "simhost/ui/notifiers.h"
#include "tests/simhost/artwork_fixture.h"

namespace {
using namespace simhost;

// What the test's plug-in was told, "<notifier name>: <type>", and how deeply its deliveries
// nested. A notifier named "flip..." toggles the selection of the first path while it is told,
// so the host has a further selection change to announce.
struct Told {
  std::vector<std::string> lines;
  int depth = 0;
  int deepest = 0;
  ArtId path = ArtId::None;
  int flips = 0;  // how many more times a "flip" notifier acts (-1: always)
};
Told told;

ASErr ListeningPlugin(const char* caller, const char*, void* message) {
  if (std::string(caller) != kCallerAINotifier) return kNoErr;
  const auto* m = static_cast<AINotifierMessage*>(message);
  const HostNotifier* n = Host::Current().Service<Notifiers>().Find(m->notifier);
  told.lines.push_back((n ? n->name : "?") + ": " + m->type);
  ++told.depth;
  told.deepest = std::max(told.deepest, told.depth);
  if (n != nullptr && n->name.starts_with("flip") && told.flips != 0) {
    if (told.flips > 0) --told.flips;
    Document& doc = Host::Current().CurrentDocument();
    doc.SetSelected(told.path, !doc.art(told.path)->selected);
  }
  --told.depth;
  return kNoErr;
}

class NotifierDeliveryTest : public pexa_test::ArtworkTest {
 protected:
  void SetUp() override {
    told = Told{};
    host().Link(ListeningPlugin);
    told.path = Polygon({{0, 0}, {10, 0}, {10, 10}}, Place::InsideTop, LayerGroup(), "a");
  }
  void Add(const std::string& name, const std::string& type, bool active = true) {
    auto n = std::make_unique<HostNotifier>();
    n->name = name;
    n->type = type;
    n->active = active;
    host().Service<Notifiers>().all.push_back(std::move(n));
  }
};

constexpr char kSelection[] = "AI Art Selection Changed Notifier";
constexpr char kChanged[] = "AI Document Changed Notifier";

TEST_F(NotifierDeliveryTest, ActiveNotifiersOfTheTypeAreToldInTheOrderAdded) {
  Add("second", kSelection);
  Add("idle", kSelection, false);
  Add("document", kChanged);
  Add("fourth", kSelection);
  EXPECT_EQ(host().Notify(kSelection), 2);
  EXPECT_EQ(told.lines, (std::vector<std::string>{"second: AI Art Selection Changed Notifier",
                                                  "fourth: AI Art Selection Changed Notifier"}));
  EXPECT_EQ(host().Notifications(), std::vector<std::string>{kSelection});
}

TEST_F(NotifierDeliveryTest, TheNotifiersAHostOperationSendsReachThePlugIn) {
  Add("document", kChanged);
  Add("closing", "AI Document About To Close Notifier");
  host().AddDocument(Document::New());
  ASSERT_TRUE(host().CloseDocument(1));
  EXPECT_EQ(told.lines,
            (std::vector<std::string>{"document: AI Document Changed Notifier",
                                      "closing: AI Document About To Close Notifier",
                                      "document: AI Document Changed Notifier"}));
}

TEST_F(NotifierDeliveryTest, ANotificationRaisedWhileOneIsDeliveredWaitsForItsTurn) {
  Add("flip", kSelection);
  Add("after", kSelection);
  Add("document", kChanged);
  told.flips = 1;
  host().ClearNotifications();
  // The flip changes the selection during its message: the host announces that change after
  // the notification being delivered, to every notifier, never inside another's message.
  EXPECT_EQ(host().Notify(kSelection), 5);
  EXPECT_EQ(told.deepest, 1);
  EXPECT_EQ(told.lines, (std::vector<std::string>{"flip: AI Art Selection Changed Notifier",
                                                  "after: AI Art Selection Changed Notifier",
                                                  "flip: AI Art Selection Changed Notifier",
                                                  "after: AI Art Selection Changed Notifier",
                                                  "document: AI Document Changed Notifier"}));
  EXPECT_EQ(host().Notifications(), (std::vector<std::string>{kSelection, kSelection, kChanged}));
}

TEST_F(NotifierDeliveryTest, AChainThatNeverSettlesStopsBeingDelivered) {
  Add("flip", kSelection);
  told.flips = -1;
  const int sent = host().Notify(kSelection);
  EXPECT_GT(sent, 1);
  EXPECT_LE(sent, static_cast<int>(Host::kMaxQueuedNotifications));
  EXPECT_EQ(told.deepest, 1);
  // Everything is still recorded, and the next notification is delivered again.
  EXPECT_GT(host().Notifications().size(), Host::kMaxQueuedNotifications);
  told.flips = 0;
  EXPECT_EQ(host().Notify(kSelection), 1);
}

}  // namespace
