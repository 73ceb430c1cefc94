/*
 * Checks how a display made of one image per digit turns a number into cells, pads or widens the
 * row, positions it and sets an optional label beside it. Each case starts with a display that has
 * ten sprites whose names end in their digit, so the active cells can be read back as text. Cells
 * survive from one SetContent to the next, which makes the order of calls matter: reused cells can
 * take another size, a widened row stays wide, and a negative value leaves the last digit
 * standing.
 */
#include "screens/ImageNumber.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineFixture.h"

namespace bombclear {
namespace {

using engine::GameObject;
using engine::Image;

class ImageNumberTest : public support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    display = GameObject::Create("Display")->AddComponent<ImageNumber>();
    for (int d = 0; d < 10; ++d) {
      auto sprite = std::make_shared<engine::Sprite>();
      sprite->name = "digit_" + std::to_string(d);
      // Differs from the 50 × 90 of a new cell, so a case can tell which of the two sizes was
      // applied.
      sprite->rect = {0, 0, 56, 96};
      display->SpList[static_cast<size_t>(d)] = sprite;
    }
  }

  GameObject& Home() { return display->GetCellHome()->gameObject(); }
  // The digits shown by the active cells, left to right.
  std::string Shown() {
    // Inactive cells are skipped, and the last character of the sprite's name is the digit.
    std::string text;
    for (const auto& cell : Home().children()) {
      if (!cell->activeSelf()) continue;
      text += cell->GetComponent<Image>()->spriteName().back();
    }
    return text;
  }
  float CellX(size_t i) { return Home().child(i)->transform().localPosition().x; }

  ImageNumber* display = nullptr;
};

// All steps use one display. 1000 adds a fourth cell that is not taken away again, so the 0 after
// it reads "0000" and not "000".
TEST_F(ImageNumberTest, PadsToItsWidthAndGrowsForLongerValues) {
  struct Step {
    bool three;
    int value;
    const char* shown;
    size_t cells;
  };
  const Step steps[] = {
      {true, 5, "005", 3},
      {true, 999, "999", 3},
      {true, 1000, "1000", 4},
      {true, 0, "0000", 4},
  };
  for (const Step& s : steps) {
    display->SetIsShowThreeNum(s.three);
    display->SetContent(s.value);
    EXPECT_EQ(Shown(), s.shown) << s.value;
    EXPECT_EQ(Home().childCount(), s.cells) << s.value;
  }
  EXPECT_EQ(Home().child(3)->name(), "cellImg_3");
}

TEST_F(ImageNumberTest, TwoDigitModeExamples) {
  for (auto [value, shown] :
       {std::pair{9, "09"}, {10, "10"}, {123, "123"}, {0, "00"}, {5, "05"}, {59, "59"}}) {
    // Each value needs an unused display, since the third cell made for 123 would remain for the
    // values after it. Shown and Home read the member, so the new display is swapped in for the
    // checks and back out afterwards.
    auto* fresh = GameObject::Create("Fresh")->AddComponent<ImageNumber>();
    fresh->SpList = display->SpList;
    std::swap(fresh, display);
    display->SetContent(value);
    EXPECT_EQ(Shown(), shown) << value;
    std::swap(fresh, display);
  }
}

TEST_F(ImageNumberTest, NegativeCounterKeepsTheLastCellAsItWas) {
  display->SetIsShowThreeNum(true);
  display->SetContent(0);
  display->SetContent(-1);
  ASSERT_EQ(Home().childCount(), 3u);
  EXPECT_EQ(Shown(), "000");  // two cells set to 0, the third still shows its 0
  // An ordinary value writes every cell again, including the one the negative value had left
  // alone.
  display->SetContent(42);
  EXPECT_EQ(Shown(), "042");
  EXPECT_EQ(display->tempNumberValue, 42);
}

// In three-digit mode 123 fills the cells with 1, 2 and 3; -45 then zeroes the first two and
// leaves the 3, giving "003". None of the negative value's own digits appear, though
// tempNumberValue keeps it.
TEST_F(ImageNumberTest, ANegativeValueZeroesEveryCellButTheLast) {
  struct Case {
    bool three;
    int before;  // what the display showed
    int value;
    const char* shown;
  };
  for (const Case& c : {Case{true, 7, -2, "007"}, Case{true, 123, -45, "003"}, Case{true, 0, -1, "000"},
                        Case{false, 5, -1, "05"}, Case{false, 38, -7, "08"}}) {
    auto* fresh = GameObject::Create("Fresh")->AddComponent<ImageNumber>();
    fresh->SpList = display->SpList;
    std::swap(fresh, display);
    display->SetIsShowThreeNum(c.three);
    display->SetContent(c.before);
    display->SetContent(c.value);
    EXPECT_EQ(Shown(), c.shown) << c.before << " then " << c.value;
    EXPECT_EQ(display->tempNumberValue, c.value);
    std::swap(fresh, display);
  }
}

TEST_F(ImageNumberTest, LayoutCentresTheRowAndSpacesTheCells) {
  display->SetIsShowThreeNum(true);
  display->SetIsNativeSize(false);
  display->SetContent(0);  // new cells are 50 wide
  // Three cells of 50 make 150, and half of that lies left of the centre.
  EXPECT_FLOAT_EQ(display->GetCellHome()->localPosition().x, -75);
  EXPECT_FLOAT_EQ(CellX(0), 0);
  EXPECT_FLOAT_EQ(CellX(1), 50);
  EXPECT_FLOAT_EQ(CellX(2), 100);

  display->SetSpacing(4);  // the first gap is twice the spacing
  // 50 + 2 × 4 = 58 for the second cell, then 58 + 50 + 4 = 112 for the third; its width brings
  // the row to 162.
  EXPECT_FLOAT_EQ(CellX(1), 58);
  EXPECT_FLOAT_EQ(CellX(2), 112);
  EXPECT_FLOAT_EQ(display->GetCellHome()->localPosition().x, -81);  // row of 162, centred

  display->SetAlignment(ImageNumber::Alignment::UpperRight);
  // Right alignment shifts the row by its full width instead of half.
  EXPECT_FLOAT_EQ(display->GetCellHome()->localPosition().x, -162);
  EXPECT_FLOAT_EQ(Home().child(0)->transform().pivot().y, 1);
}

TEST_F(ImageNumberTest, AnInactiveCellStopsTheLayout) {
  display->SetIsShowThreeNum(true);
  display->SetIsNativeSize(false);
  display->SetContent(0);
  Home().child(1)->SetActive(false);
  // A position no layout would give. The new spacing must leave it alone, because the layout ends
  // at the inactive cell before it.
  Home().child(2)->transform().SetLocalPosition({500, 0, 0});
  display->SetSpacing(10);
  EXPECT_FLOAT_EQ(CellX(2), 500);
}

TEST_F(ImageNumberTest, NativeSizeAppliesToReusedCellsOnly) {
  display->SetContent(7);  // new cells keep 50 × 90 even though native size is on
  EXPECT_FLOAT_EQ(Home().child(0)->transform().rect().width, 50);
  display->SetContent(8);  // reused cells take the sprite's size
  EXPECT_FLOAT_EQ(Home().child(0)->transform().rect().width, 56);
  display->SetIsNativeSize(false);  // changes no size
  EXPECT_FLOAT_EQ(Home().child(0)->transform().rect().width, 56);
  // Sets the width alone; the height stays at the sprite's 96.
  display->SetWidth(30);
  EXPECT_FLOAT_EQ(Home().child(1)->transform().rect().width, 30);
  EXPECT_FLOAT_EQ(Home().child(1)->transform().rect().height, 96);
}

TEST_F(ImageNumberTest, LabelSitsBeforeOrAfterTheDigitsAndGoesAway) {
  display->SetIsNativeSize(false);
  display->SetContent(12);  // two cells of 50: a row of 100
  auto label = std::make_shared<engine::Sprite>();
  label->name = "clock";
  display->SetLabelSprite(label);
  GameObject* labelObject = display->gameObject().child(0);
  ASSERT_EQ(labelObject->name(), "Label");
  EXPECT_EQ(display->LabelSprite(), label);
  // Front, centred: label 50 + spacing 1 + row 100 = 151.
  EXPECT_FLOAT_EQ(labelObject->transform().localPosition().x, -75.5f);
  // The digits begin after the label's 50 and the spacing of 1, at -24.5.
  EXPECT_FLOAT_EQ(display->GetCellHome()->localPosition().x, -75.5f + 51);
  display->SetSideLabelPos(LabelPos::End);
  display->SetSideLabelSpacing(3);  // 153 wide
  EXPECT_FLOAT_EQ(display->GetCellHome()->localPosition().x, -76.5f);
  // The row of 100 and the spacing of 3 come first, so the label's left edge is 50 short of the
  // right end, at 26.5.
  EXPECT_FLOAT_EQ(labelObject->transform().localPosition().x, -76.5f + 153 - 50);

  const float homeBefore = display->GetCellHome()->localPosition().x;
  display->SetLabelSprite(nullptr);
  EXPECT_EQ(display->LabelSprite(), nullptr);
  EXPECT_FLOAT_EQ(display->GetCellHome()->localPosition().x, homeBefore);  // no layout follows
  // The sprite reads as null at once, but the label object is looked for only after a frame has
  // passed.
  Tick();
  EXPECT_EQ(display->gameObject().Find("Label"), nullptr);
}

// A template may bring its label: a child "Label" with an image. It is the label before anything has
// been laid out, and a new sprite goes onto it instead of onto a second label.
TEST_F(ImageNumberTest, LabelOfTheTemplateIsTheLabelFromTheStart) {
  auto clock = std::make_shared<engine::Sprite>();
  clock->name = "clock";
  GameObject* templateLabel = GameObject::Create("Label", &display->gameObject());
  templateLabel->AddComponent<Image>()->SetSprite(clock);
  // Read before any SetContent, so the label has to be found without a layout having run.
  EXPECT_EQ(display->LabelSprite(), clock);

  auto flag = std::make_shared<engine::Sprite>();
  flag->name = "flag";
  display->SetLabelSprite(flag);
  EXPECT_EQ(display->LabelSprite(), flag);
  int labels = 0;
  // Each comparison adds 0 or 1, so a second label would make the count 2.
  for (const auto& child : display->gameObject().children()) labels += child->name() == "Label";
  EXPECT_EQ(labels, 1);
  EXPECT_EQ(templateLabel->GetComponent<Image>()->sprite(), flag);
}

// 3 is padded to two cells, so the padding cell must take the tint as well. The cells are judged
// by their green part and the label by its alpha.
TEST_F(ImageNumberTest, ColourTintsEveryCellAndTheLabel) {
  display->SetContent(3);
  display->SetLabelSprite(display->SpList[0]);
  display->SetColor({1, 0, 0, 0.5f});
  for (const auto& cell : Home().children()) EXPECT_EQ(cell->GetComponent<Image>()->color().g, 0);
  EXPECT_EQ(display->gameObject().Find("Label")->GetComponent<Image>()->color().a, 0.5f);
}

}  // namespace
}  // namespace bombclear
