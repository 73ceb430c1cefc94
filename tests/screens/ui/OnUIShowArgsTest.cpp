// The typed entry point: show arguments unpacked into a screen's own parameters, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/screens/ui/StackFixture.h"
#include "tests/support/LogCapture.h"

namespace PelUI::test {
namespace {

// Takes an id, a name and a completion, like the dialogs that are shown with a callback.
class ArgsScreen : public engine::ComponentOf<ArgsScreen, UIBehaviour> {
 public:
  explicit ArgsScreen(Journal* journal) : journal_(journal) {
    // The member pointer supplies the parameter list the untyped arguments are checked against:
    // here an int, a std::string and a std::function<void(int)>.
    DeclareOnUIShowArgs(&ArgsScreen::OnUIShowArgs);
  }

  // Writes the argument count, so the journal can tell this untyped notification from the typed
  // one that follows it.
  void OnUIShow(const UIArgs& args) override {
    journal_->push_back("args.Show/" + std::to_string(args.size()));
  }
  void OnUIShowArgs(int id, const std::string& name, std::function<void(int)> done) {
    journal_->push_back("args.ShowArgs(" + std::to_string(id) + "," + name + ")");
    // An empty callback still matches the parameter type, and calling it would throw
    // std::bad_function_call.
    if (done) done(id);
  }

 private:
  Journal* journal_;
};

class OnUIShowArgsTest : public StackFixture {
 protected:
  void SetUp() override {
    StackFixture::SetUp();
    // The dialog with a sibling that declares nothing, after a dimmer that declares nothing.
    dialog_ = engine::GameObject::CreateDetached("Dialog");
    dialog_->AddComponent<ArgsScreen>(&journal);
    dialog_->AddComponent<RecordingScreen>(&journal, "sibling");
  }

  std::vector<engine::GameObject*> DimmerAndDialog() { return {Template("dimmer"), dialog_.get()}; }

  // Keeps the detached dialog alive for the whole test, as the tests hand the stack only a raw
  // pointer to it.
  std::shared_ptr<engine::GameObject> dialog_;
};

TEST_F(OnUIShowArgsTest, FollowsOnUIShowOfTheSameComponentWithTheValuesInOrder) {
  int completedWith = 0;
  const UIArgs args{42, std::string("vesk"), std::function<void(int)>([&](int id) { completedWith = id; })};
  engine::LogCapture log;
  stack->Overlay(DimmerAndDialog(), args);
  // Drops the Awake and Spawned lines. "ShowArgs" contains "Show", so both entry points of the
  // dialog stay.
  std::erase_if(journal, [](const std::string& line) { return line.find("Show") == std::string::npos; });
  // The dialog's first component hears both calls before its sibling hears OnUIShow, so the typed
  // call is made per component and not after the whole object.
  EXPECT_EQ(journal, (Journal{"dimmer.Show", "args.Show/3", "args.ShowArgs(42,vesk)", "sibling.Show"}));
  EXPECT_EQ(completedWith, 42);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(OnUIShowArgsTest, AStringParameterTakesALiteral) {
  stack->Overlay({dialog_.get()}, {7, "literal", std::function<void(int)>()});
  EXPECT_NE(std::find(journal.begin(), journal.end(), "args.ShowArgs(7,literal)"), journal.end());
}

struct MismatchCase {
  // Becomes part of the generated test name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  UIArgs args;
  const char* error;
};
void PrintTo(const MismatchCase& c, std::ostream* out) {
  *out << c.name;
}

class OnUIShowArgsMismatchTest : public OnUIShowArgsTest,
                                 public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(OnUIShowArgsMismatchTest, IsLoggedAndTheScreenStillShows) {
  engine::LogCapture log;
  std::shared_ptr<UIGroup> group = stack->Overlay(DimmerAndDialog(), GetParam().args);
  // Comparing the whole list also proves that the dimmer and the sibling, which declare no typed
  // entry point, log nothing.
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{GetParam().error}));
  EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                          [](const std::string& line) { return line.find("ShowArgs") != std::string::npos; }),
            0);
  EXPECT_NE(std::find(journal.begin(), journal.end(), "sibling.Show"), journal.end());
  // Item 1 is the dialog, because DimmerAndDialog puts the dimmer at index 0.
  EXPECT_TRUE(group->Items.at(1).Instance->activeSelf());
}

// Messages count arguments from 1: in {1, 2, callback} the int 2 sits at index 1 and is reported
// as "argument 2". The callback case shows that a function of another signature is refused, even
// when it is empty.
const MismatchCase kMismatches[] = {
    {"NoArguments", {}, "OnUIShowArgs of Dialog: expects 3 arguments, got 0"},
    {"OneTooMany",
     {1, std::string("a"), std::function<void(int)>(), 4},
     "OnUIShowArgs of Dialog: expects 3 arguments, got 4"},
    {"WrongTypeInSecondPlace",
     {1, 2, std::function<void(int)>()},
     "OnUIShowArgs of Dialog: argument 2 is int, expected std::string"},
    {"CallbackOfAnotherSignature",
     {1, std::string("a"), std::function<void()>()},
     "OnUIShowArgs of Dialog: argument 3 is std::function<void ()>, expected std::function<void (int)>"},
};

INSTANTIATE_TEST_SUITE_P(Args, OnUIShowArgsMismatchTest, ::testing::ValuesIn(kMismatches),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace PelUI::test
