// Line breaking of texts, with every character 10 units wide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextLayout.h"

namespace {

// Runs the breaker and cuts its ranges out of the text, so that cases can compare strings instead
// of offsets. The callback gives each code point a width of 10, so a width of 30 holds three
// characters in any script.
std::vector<std::string> Break(const std::string& text, float width, bool wrap = true) {
  std::vector<std::string> lines;
  for (const engine::TextLine& line : engine::BreakLines(text, width, wrap, [](char32_t) { return 10.0f; })) {
    // The offsets count bytes of UTF-8, not characters, so a range that ended inside a character
    // would show up here as a broken string.
    lines.push_back(text.substr(line.begin, line.end - line.begin));
  }
  return lines;
}

TEST(TextLayout, BreaksLinesAtSpacesBetweenIdeographsAndInLongWords) {
  struct Case {
    const char* what;
    std::string text;
    float width;
    std::vector<std::string> lines;
  };
  // The limit is inclusive: "tap to dig" is ten characters and fits in exactly 100. Where a rule
  // forbids a break, the line ends earlier: in "长按插，旗" three characters fit, but the comma may not
  // start a line, so 插 moves down with it.
  const std::vector<Case> cases = {
      {"fits", "tap to dig", 100, {"tap to dig"}},
      {"at the last space that fits", "tap to dig here", 100, {"tap to dig", "here"}},
      {"several spaces dropped at the break", "ab   cd", 40, {"ab", "cd"}},
      {"newline always breaks", "one\ntwo", 1000, {"one", "two"}},
      {"a word longer than the line", "abcdefgh", 30, {"abc", "def", "gh"}},
      {"between ideographs", "长按插旗子", 30, {"长按插", "旗子"}},
      {"no closing punctuation at a line start", "长按插，旗", 30, {"长按", "插，旗"}},
      {"kana anywhere, a korean word whole", "あいう한국", 20, {"あい", "う", "한국"}},
      {"latin word beside ideographs", "点击OK键", 30, {"点击", "OK键"}},
      {"korean at its spaces, not between syllables",
       "깃발 도구로 바꾸거나 칸을 길게 누르면 지뢰를 표시할 수 있어요.",
       270,
       {"깃발 도구로 바꾸거나 칸을 길게 누르면 지뢰를", "표시할 수 있어요."}},
      {"a korean word wider than the line",
       "드래그해서 움직이세요",
       30,
       {"드래그", "해서", "움직이", "세요"}},
      {"korean beside latin", "OK를 누르세요", 50, {"OK를", "누르세요"}},
      {"no prolonged sound mark at a line start", "ユーザー", 30, {"ユー", "ザー"}},
      {"no opening bracket at a line end", "密码（6", 30, {"密码", "（6"}},
      {"a number range between kana stays whole",
       "ユーザー名（6〜16文字）",
       80,
       {"ユーザー名", "（6〜16文字）"}},
      {"a fullwidth latin word stays whole", "升级到ＶＩＰ会员", 50, {"升级到", "ＶＩＰ会员"}},
      {"a percent sign stays with its number", "胜率50％以上", 40, {"胜率", "50％以", "上"}},
      {"a decimal point joins its digits", "速度1．5倍", 40, {"速度", "1．5倍"}},
      {"a range wider than the line breaks inside", "6〜16文字", 20, {"6〜", "16", "文字"}},
      {"a wave dash between words breaks as punctuation", "東京〜大阪", 30, {"東京〜", "大阪"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Break(c.text, c.width), c.lines);
  }
  // With wrapping off, the 15 characters stay on one line although they measure 150 against a
  // width of 100.
  EXPECT_EQ(Break("tap to dig here", 100, false), (std::vector<std::string>{"tap to dig here"}));
}

TEST(TextLayout, MeasuresLinesWithoutTheSpaceAtTheBreak) {
  const auto lines = engine::BreakLines("tap to dig here", 100, true, [](char32_t) { return 10.0f; });
  ASSERT_EQ(lines.size(), 2u);
  // Ten characters make 100; counting the dropped space would give 110, wider than the line
  // itself.
  EXPECT_FLOAT_EQ(lines[0].width, 100);
  EXPECT_FLOAT_EQ(lines[1].width, 40);
}

TEST(TextLayout, MalformedUtf8ReadsAsReplacementCharacters) {
  // C3 opens a two-byte character, but "(" cannot continue it. The lone lead byte becomes one
  // replacement character and "(" is then read by itself; the last three bytes are a valid 中.
  const std::string text = "a\xC3(\xE4\xB8\xAD";
  size_t pos = 0;
  std::vector<char32_t> got;
  while (pos < text.size()) got.push_back(engine::NextCodePoint(text, pos));
  EXPECT_EQ(got, (std::vector<char32_t>{U'a', 0xFFFD, U'(', U'中'}));
}

}  // namespace
