#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "simhost/steps.h"
#include "tests/support/test_env.h"
#include "tests/support/thrown_message.h"

namespace {
using namespace simhost;

class SelectStep : public pexa_test::HostTest {
 protected:
  SelectStep() {
    Document& doc = host().CurrentDocument();
    auto add = [&](ArtKind kind, const char* name, ArtId in = ArtId::None) {
      ArtId id = doc.NewArt(kind, Place::InsideBottom, in);
      doc.art(id)->name = name;
      return id;
    };
    ArtId box = add(ArtKind::Group, "Box");
    add(ArtKind::Path, "Lid", box);
    add(ArtKind::Path, "Side", box);
    add(ArtKind::Path, "Label");
    add(ArtKind::Path, "Twin");
    add(ArtKind::Path, "Twin");
    doc.SetSelected(doc.FindByName("Label").at(0), true);
  }

  std::multiset<std::string> Selected() {
    std::multiset<std::string> names;
    host().CurrentDocument().ForEachArt([&](const Art& a) {
      if (a.selected) names.insert(a.name);
    });
    return names;
  }

  StepRunner runner_{host()};
};

TEST_F(SelectStep, SelectsExactlyTheNamedArt) {
  runner_.Run(R"({"select":["Box","Twin"]})", 1);
  EXPECT_EQ(Selected(), (std::multiset<std::string>{"Box", "Lid", "Side", "Twin", "Twin"}));
  runner_.Run(R"({"select":["Side"]})", 2);
  EXPECT_EQ(Selected(), (std::multiset<std::string>{"Side"}));
  runner_.Run(R"({"select":[]})", 3);
  EXPECT_TRUE(Selected().empty());
  EXPECT_TRUE(runner_.Replies().empty());
}

TEST_F(SelectStep, MalformedSelectStepsAreRefusedAndChangeNothing) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {R"({"select":"Box"})", "step 4: \"select\" must be an array of art names"},
      {R"({"select":["Box",7]})", "step 4: \"select\" must be an array of art names"},
      {R"({"select":["Box"],"also":1})", "step 4: a select step has no other member"},
      {R"({"select":["Box"],"select":["Lid"]})", "step 4: JSON duplicate key"},
      {R"({"select":["Box"],"script":"Get Version"})", "step 4: a step has one kind"},
      {R"({"select":["Box","Nobody"]})", "step 4: no art is named \"Nobody\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_THAT(pexa_test::ThrownMessage([&] { runner_.Run(c.line, 4); }), testing::StartsWith(c.message));
    EXPECT_EQ(Selected(), (std::multiset<std::string>{"Label"}));
  }
}

}  // namespace
