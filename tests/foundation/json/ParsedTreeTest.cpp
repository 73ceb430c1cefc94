// A parsed tree keeps its scalars in place until someone asks for them: whichever way an element
// is reached, it must then be one token, with the name, kind, value and text parsing gives it, and
// behave like any token stored by a caller.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "foundation/json/Json.h"
#include "tests/foundation/json/JsonTestSupport.h"

namespace PelPlugin::Data::Json {
namespace {

using Testing::MessageOf;

struct ScalarCase {
  const char* text;
  const std::type_info& kind;
  const char* plain;  // ToString
};

const ScalarCase kScalars[] = {
    {"7", typeid(JInt), "7"},
    {"-2147483648", typeid(JInt), "-2147483648"},
    {"3000000000", typeid(JLong), "3000000000"},
    {"-9223372036854775808", typeid(JLong), "-9223372036854775808"},
    {"18446744073709551615", typeid(JDouble), "1.84467440737096E+19"},
    {"0.5", typeid(JFloat), "0.5"},
    {"-139.99647366196132", typeid(JFloat), "-139.9965"},
    {"3e40", typeid(JDouble), "3E+40"},
    {"\"text \\\"quoted\\\" \\u00e9\\ud83d\\ude00\"", typeid(JString),
     "text \"quoted\" \xc3\xa9\xf0\x9f\x98\x80"},
    {"\"\"", typeid(JString), ""},
    {"true", typeid(JBool), "True"},
    {"false", typeid(JBool), "False"},
    {"null", typeid(JNull), "null"},
};

TEST(JsonParsedTree, EveryWayToAnElementGivesTheSameToken) {
  for (const ScalarCase& c : kScalars) {
    SCOPED_TRACE(c.text);
    std::string array_text = std::string("[0,") + c.text + "]";
    std::string object_text = std::string(R"({"a":0,"k":)") + c.text + "}";

    JArrayRef array = JArray::Parse(array_text);
    const JToken* first = array[1].Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(typeid(*first), c.kind);
    EXPECT_EQ(first->ToString(), c.plain);
    EXPECT_EQ(first->Name(), "");  // storing into an array names nothing
    EXPECT_EQ(array["1"].Get(), first);
    EXPECT_EQ(array->Last().Get(), first);
    EXPECT_EQ(array->Items()[1].Get(), first);
    EXPECT_EQ((*std::next(array->begin())).Get(), first);
    EXPECT_EQ(array->Get("1").Get(), first);
    std::vector<const JToken*> walked;
    for (const JTokenRef& item : *array->AsCollection()) walked.push_back(item.Get());
    EXPECT_EQ(walked.at(1), first);

    JObjectRef object = JObject::Parse(object_text);
    const JToken* member = object["k"].Get();
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(typeid(*member), c.kind);
    EXPECT_EQ(member->ToString(), c.plain);
    EXPECT_EQ(member->Name(), "k");
    EXPECT_EQ(object->Get("k").Get(), member);
    EXPECT_EQ(object->Members()[1].value.Get(), member);
    EXPECT_EQ(object->Members().back().key, "k");
    walked.clear();
    for (const JTokenRef& item : *object) walked.push_back(item.Get());
    EXPECT_EQ(walked.at(1), member);
  }
}

TEST(JsonParsedTree, ElementsReachedFirstByIterationAreTheIndexedOnes) {
  JObjectRef object = JObject::Parse(R"({"n":1,"s":"x","l":[2,"y",null]})");
  std::vector<const JToken*> members;
  for (const JObjectMember& member : object->Members()) members.push_back(member.value.Get());
  EXPECT_EQ(members[0], object["n"].Get());
  EXPECT_EQ(members[1], object["s"].Get());
  EXPECT_EQ(object["s"]->Name(), "s");
  JArrayRef list = object["l"]->AsArray();
  std::vector<const JToken*> items;
  for (const JTokenRef& item : list->Items()) items.push_back(item.Get());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(items[static_cast<size_t>(i)], list[i].Get()) << i;
}

// Whichever entry point reaches a member first, it is then the member's one token, carrying the
// member's name (as the failure messages show).
TEST(JsonParsedTree, AMemberReachedFirstByAnyWayCarriesItsName) {
  struct Way {
    const char* name;
    std::function<JTokenRef(const JObject&)> reach;
  };
  const Way ways[] = {
      {"index by name", [](const JObject& o) { return o["level"]; }},
      {"path", [](const JObject& o) { return o.Get("level"); }},
      {"Members", [](const JObject& o) { return o.Members()[1].value; }},
      {"iteration", [](const JObject& o) { return *std::next(o.begin()); }},
      {"as a collection",
       [](const JObject& o) {
         JCollectionRef collection = o.AsCollection();
         std::vector<JTokenRef> items(collection->begin(), collection->end());
         return items.at(1);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    JObjectRef object = JObject::Parse(R"({"a":0,"level":"high","0":true})");
    JTokenRef level = way.reach(*object);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Name(), "level");
    EXPECT_EQ(MessageOf([&] { level->AsInt(); }), "Try to do AsInt() on String token! (name=\"level\")");
    EXPECT_EQ(object["level"].Get(), level.Get());
    EXPECT_EQ(object->Members()[1].value.Get(), level.Get());
    // A position names the member "0", whichever way it is asked for.
    EXPECT_EQ(MessageOf([&] { (*object)[0]->AsInt(); }), "Try to do AsInt() on Bool token! (name=\"0\")");
  }

  // A parsed collection carries its member name too, into the range and kind messages.
  JObjectRef object = JObject::Parse(R"({"list":[1,"x"],"inner":{"n":null}})");
  EXPECT_EQ(MessageOf([&] { object["list"][5]; }), "Index 5 out of array range! (count=2,name=\"list\")");
  EXPECT_EQ(MessageOf([&] { object->Get("list.x"); }),
            "Try to do Get[string]() on Array token! (name=\"list\")");
  EXPECT_EQ(MessageOf([&] { object->Get("inner.n")->AsBool(); }),
            "Try to do AsBool() on Null token! (name=\"n\")");
}

// Whichever entry point reaches an array element first, every other one gives that token back.
TEST(JsonParsedTree, AnElementReachedFirstByAnyWayIsTheOneToken) {
  struct Way {
    const char* name;
    std::function<JTokenRef(const JArray&)> reach;
  };
  const Way ways[] = {
      {"index", [](const JArray& a) { return a[2]; }},
      {"index by name", [](const JArray& a) { return a["2"]; }},
      {"Last", [](const JArray& a) { return a.Last(); }},
      {"Items", [](const JArray& a) { return a.Items().back(); }},
      {"iteration", [](const JArray& a) { return *(a.begin() + 2); }},
      {"CopyTo",
       [](const JArray& a) {
         std::vector<JTokenRef> copied(4);
         a.CopyTo(copied, 1);
         return copied[3];
       }},
      {"IndexOf",
       [](const JArray& a) {
         EXPECT_EQ(a.IndexOf(JToken::From("s")), 2);
         return a.Items()[2];
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    JArrayRef array = JArray::Parse(R"([7,2.5,"s"])");
    JTokenRef first = way.reach(*array);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->AsString(), "s");
    EXPECT_EQ(first->Name(), "");
    EXPECT_EQ(array[2].Get(), first.Get());
    EXPECT_EQ(array->Last().Get(), first.Get());
    EXPECT_EQ(array->Items()[2].Get(), first.Get());
    std::vector<JTokenRef> copied(3);
    array->CopyTo(copied, 0);
    EXPECT_EQ(copied[2].Get(), first.Get());
    EXPECT_EQ(array->First().Get(), array[0].Get());
    EXPECT_EQ(array->First()->AsInt(), 7);
  }
  // First and Last of whole numbers: the same token each time, and the indexed one.
  JArrayRef numbers = JArray::Parse("[1,2]");
  EXPECT_EQ(numbers->Last().Get(), numbers->Last().Get());
  EXPECT_EQ(numbers->Last().Get(), numbers[1].Get());
  EXPECT_EQ(numbers->First().Get(), numbers->First().Get());
  EXPECT_EQ(numbers->First().Get(), numbers[0].Get());
}

// Written text is the same whether no element, some or all have been reached, compact and pretty.
TEST(JsonParsedTree, TextIsTheSameBeforeAndAfterElementsAreReached) {
  const char* texts[] = {
      R"([1,-2,3000000000,0.5,1E+40,true,false,null,"a\"b","",[],{}])",
      R"({"i":1,"l":-9223372036854775808,"f":0.1,"d":1E-300,"t":true,"n":null,"s":"\u00E9\t","o":{"x":[1,{"y":"z"}]}})",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    JTokenRef untouched = JToken::Parse(text);
    std::string compact = untouched->ToString();
    std::string pretty = untouched->ToFormatString();
    EXPECT_EQ(compact, text);

    JTokenRef half = JToken::Parse(text);
    half->Get(half->IsObject() ? "o.x.1.y" : "0");
    EXPECT_EQ(half->ToString(), compact);
    EXPECT_EQ(half->ToFormatString(), pretty);

    JTokenRef reached = JToken::Parse(text);
    std::vector<JCollectionRef> open = {reached->AsCollection()};
    while (!open.empty()) {
      JCollectionRef collection = open.back();
      open.pop_back();
      for (const JTokenRef& item : *collection)
        if (JCollectionRef inner = item->GetCollection()) open.push_back(inner);
    }
    EXPECT_EQ(reached->ToString(), compact);
    EXPECT_EQ(reached->ToFormatString(), pretty);
  }
}

// A token taken out of a parsed tree is the tree's own: stored elsewhere it is shared, renamed by
// the object it was last stored into, and a change to it shows in both places.
TEST(JsonParsedTree, TokensTakenFromATreeAreShared) {
  JObjectRef tree = JObject::Parse(R"({"a":"first","list":[7,"s"]})");
  JTokenRef a = tree["a"];
  JObjectRef other = Make<JObject>();
  other->Set("b", a);
  EXPECT_EQ(a->Name(), "b");
  EXPECT_EQ(tree["a"].Get(), a.Get());
  static_cast<JString&>(*a).value = "changed";
  EXPECT_EQ(tree->ToString(), R"({"a":"changed","list":[7,"s"]})");
  EXPECT_EQ(other->ToString(), R"({"b":"changed"})");

  JArrayRef list = tree["list"]->AsArray();
  JArrayRef copy = Make<JArray>();
  copy->Add(list[1]);
  static_cast<JString&>(*list[1]).value = "t";
  EXPECT_EQ(copy->ToString(), R"(["t"])");
  EXPECT_EQ(tree->ToString(), R"({"a":"changed","list":[7,"t"]})");

  // The tree goes; what was taken from it stays.
  tree = {};
  list = {};
  EXPECT_EQ(other->ToString(), R"({"b":"changed"})");
  EXPECT_EQ(copy->ToString(), R"(["t"])");
}

TEST(JsonParsedTree, ListOperationsOnParsedElements) {
  JArrayRef array = JArray::Parse(R"([5,"two",3.5,null,true,5])");
  // Equality compares kind and value, elements reached or not.
  EXPECT_EQ(array->IndexOf(JToken::From(3.5f)), 2);
  EXPECT_EQ(array->IndexOf(JToken::From(3.5)), -1);
  EXPECT_TRUE(array->Contains(JToken::From("two")));
  EXPECT_TRUE(array->Contains(Make<JNull>()));
  EXPECT_TRUE(array->Remove(JToken::From(5)));
  EXPECT_EQ(array->ToString(), R"(["two",3.5,null,true,5])");
  array->Insert(1, JToken::From(9));
  array->Set(0, JTokenRef());
  array->RemoveAt(3);
  EXPECT_EQ(array->ToString(), R"([null,9,3.5,true,5])");
  std::vector<JTokenRef> target(5);
  array->CopyTo(target, 0);
  EXPECT_EQ(target[4].Get(), array[4].Get());
  EXPECT_EQ(target[4]->AsInt(), 5);
  array->Clear();
  EXPECT_EQ(array->ToString(), "[]");

  JObjectRef object = JObject::Parse(R"({"a":1,"b":"x","c":false})");
  object->Set("b", JToken::From(2));
  EXPECT_TRUE(object->Remove("a"));
  object->Add("d", JTokenRef());
  EXPECT_EQ(object->ToString(), R"({"b":2,"c":false,"d":null})");
  EXPECT_EQ(object["c"]->Name(), "c");
  EXPECT_FALSE(object["c"]->AsBool());
}

}  // namespace
}  // namespace PelPlugin::Data::Json
