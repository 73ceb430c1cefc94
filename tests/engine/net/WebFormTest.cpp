/*
 * Checks how WebForm turns fields into the body of a form post: first the encoding of single
 * components, then the joining of whole fields.
 */
#include "engine/net/WebForm.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct EncodingCase {
  const char* text;
  const char* encoded;
};

class WebFormEncoding : public testing::TestWithParam<EncodingCase> {};

// Runs once for each pair in the list below. Letters, digits and *-._ stay as they are, a space
// becomes a plus, and other bytes become % with two upper-case hex digits; a character of three
// UTF-8 bytes therefore gives three such groups.
TEST_P(WebFormEncoding, EncodesLikeABrowserForm) {
  EXPECT_EQ(WebForm::EncodeComponent(GetParam().text), GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(Cases, WebFormEncoding,
                         testing::Values(EncodingCase{"AZaz09*-._", "AZaz09*-._"},  //
                                         EncodingCase{"a b", "a+b"},                //
                                         EncodingCase{"a+b", "a%2Bb"},              //
                                         EncodingCase{"k=v&x", "k%3Dv%26x"},        //
                                         EncodingCase{"100%", "100%25"},            //
                                         EncodingCase{"~/?#", "%7E%2F%3F%23"},      //
                                         EncodingCase{"\n\r\t", "%0A%0D%09"},       //
                                         EncodingCase{"中", "%E4%B8%AD"},           //
                                         EncodingCase{"{\"a\":1}", "%7B%22a%22%3A1%7D"},
                                         EncodingCase{"", ""}));

// A repeated name is kept as a second field and not merged, and an empty value still writes its
// equals sign.
TEST(WebForm, JoinsFieldsInOrderAndWritesIntegersInDecimal) {
  WebForm form;
  form.AddField("b", "x y");
  form.AddField("a", -42);
  form.AddField("b", "");
  EXPECT_EQ(form.Encode(), "b=x+y&a=-42&b=");
}

TEST(WebForm, EmptyFormIsAnEmptyBody) {
  EXPECT_EQ(WebForm().Encode(), "");
}

}  // namespace
}  // namespace engine
