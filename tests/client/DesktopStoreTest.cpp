// The desktop plug-in's test store as the game meets it: order and restore calls through the
// native bridge, a confirmation card on screen answered with real pointer input.
#include "client/native/DesktopStore.h"

#include <gtest/gtest.h>

#include <fstream>

#include "client/Client.h"
#include "client/native/DesktopPlugin.h"
#include "client/native/NativeModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "foundation/json/JObject.h"
#include "foundation/localization/LString.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizedDict.h"
#include "foundation/storage/BuildSettings.h"
#include "screens/BackKeys.h"
#include "tests/client/ClientFixture.h"
#include "tests/support/FileText.h"
#include "tests/support/LogCapture.h"

namespace PelPlugin::test {
namespace {

using Data::Json::JObject;
using Data::Json::JObjectRef;
using Localization::LanguageEnum;
using LocalizationSetup = Localization::Localization;

// The card shows the name, the prices and the count; the answer hands back orderId, id, storeID
// and count.
constexpr const char* kOrder =
    R"({"id":7,"name":"Hint pack","storeID":"bc.hints","uid":"u1","usPrice":0.99,"cnPrice":6,)"
    R"("orderId":"ord-42","count":1,"desc":"Five hints","type":0,"ext":{}})";
// It carries no orderId or count, and the restore's answer has neither.
constexpr const char* kRestore =
    R"({"id":9,"name":"No ads","storeID":"bc.noads","uid":"u1","usPrice":2.99,"cnPrice":18})";

// Unlike the plug-in's own fixture, SetUp here runs the frame that answers "init", so every test
// starts with an initialised client.
class DesktopStoreTest : public ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    engine::Screen::SetSize(1080, 1920);
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    UseLanguage(LanguageEnum::en);
    auto plugin = std::make_unique<DesktopPlugin>();
    desktop = plugin.get();
    NativeModule::UsePlugin(std::move(plugin));
    StartClient();
    Tick();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
    // client that is not ready.
    ASSERT_TRUE(Client::IsInited());
  }
  void TearDown() override {
    // Undoes the settings file one of the tests switches to; that file lies in this fixture's
    // temporary directory.
    BuildSettings::UseFile({});
    engine::Screen::Reset();
    ClientFixture::TearDown();
    LocalizedDict::Ins().UnLoad();
    LocalizationSetup::SetLanguage(LanguageEnum::unkonwn);
  }

  // The old texts are dropped first and the script texts loaded last, once the new language is
  // set. Tests may call this again while the client runs.
  static void UseLanguage(LanguageEnum language) {
    LocalizedDict::Ins().UnLoad();
    LocalizationSetup::Init(language);
    LString::Load_ScriptText();
  }
  // The first part of the path is the kind of card, "Order" or "Restore". Null means that no such
  // card is up.
  static engine::GameObject* Card(const std::string& path) {
    return engine::SceneManager::PersistentScene().Find("DesktopStore(AUTO)/" + path);
  }
  // A missing object or text comes back as a readable marker instead of a crash, so a failed
  // comparison names the path at fault.
  static std::string TextOf(const std::string& path) {
    engine::GameObject* object = Card(path);
    if (object == nullptr) return "(missing " + path + ")";
    auto* text = object->GetComponent<engine::Text>();
    return text != nullptr ? text->text() : "(no text at " + path + ")";
  }

  // Asks the plug-in through the bridge; `answers` collects "none" or the answer's JSON text.
  void Order(const std::string& request) {
    Client::Ins->Native->Order(JObject::OptParse(request, JObjectRef()), Collect());
  }
  void Restore(const std::string& request) {
    Client::Ins->Native->Restore(JObject::OptParse(request, JObjectRef()), Collect());
  }
  // Each answer is added as JSON text, so the tests compare the order of its fields as well as
  // their values.
  NativeCallback Collect() {
    return [this](JObjectRef ret) { answers.push_back(ret ? ret->ToString() : "none"); };
  }

  DesktopPlugin* desktop = nullptr;
  std::vector<std::string> answers;
};

TEST_F(DesktopStoreTest, AnOrderWaitsForThePlayerAndConfirmingAnswersWithAnObject) {
  Order(kOrder);
  Tick(3);
  EXPECT_TRUE(answers.empty());  // the player has not decided
  EXPECT_EQ(TextOf("Order/Card/Title"), "Test store");
  EXPECT_EQ(TextOf("Order/Card/Product"), "Hint pack");
  // Both prices are shown with two decimals, so the whole number 6 in the request becomes 6.00.
  EXPECT_EQ(TextOf("Order/Card/Price"), "US$ 0.99  ·  CN¥ 6.00");
  EXPECT_EQ(TextOf("Order/Card/Note/Text"), "Test purchase, nothing is charged");
  EXPECT_EQ(TextOf("Order/Card/Confirm/Label"), "Buy");
  EXPECT_EQ(TextOf("Order/Card/Cancel/Label"), "Cancel");

  TapOn(Card("Order/Card/Confirm"));
  Tick();
  EXPECT_EQ(answers, (std::vector<std::string>{
                         R"({"orderId":"ord-42","id":7,"storeID":"bc.hints","count":1,"test":true})"}));
  EXPECT_EQ(Card("Order"), nullptr);
}

// A cancel is the player's choice, not a fault: it reaches the buyer as no object and logs no error.
TEST_F(DesktopStoreTest, CancellingOrClosingTheCardAnswersAsACancelledPurchase) {
  engine::LogCapture log;
  // The second round also shows that a cancelled card no longer blocks the next order.
  for (const char* control : {"Cancel", "Close"}) {
    answers.clear();
    Order(kOrder);
    Tick();
    TapOn(Card(std::string("Order/Card/") + control));
    Tick();
    EXPECT_EQ(answers, (std::vector<std::string>{"none"})) << control;
    EXPECT_EQ(Card("Order"), nullptr) << control;
  }
  answers.clear();
  Restore(kRestore);
  Tick();
  TapOn(Card("Restore/Card/Cancel"));
  Tick();
  EXPECT_EQ(answers, (std::vector<std::string>{"none"}));
  // The message part is evaluated only when the check fails, so indexing the first error is fine
  // with an empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
}

// The card covers the game: Escape cancels it and never reaches the game's back-key handling.
TEST_F(DesktopStoreTest, EscapeCancelsTheCardAndNotTheGameUnderIt) {
  auto* back = engine::GameObject::Create("Back")->AddComponent<bombclear::QuitAApp>();
  Order(kOrder);
  Tick();
  ASSERT_NE(Card("Order"), nullptr);
  for (auto type : {engine::InputEvent::Type::KeyDown, engine::InputEvent::Type::KeyUp}) {
    engine::InputEvent e;
    e.type = type;
    e.key = engine::Key::Escape;
    engine::Input::Feed(e);
    Tick();
  }
  Tick();
  EXPECT_EQ(answers, (std::vector<std::string>{"none"}));
  EXPECT_EQ(Card("Order"), nullptr);
  EXPECT_EQ(back->flag, 0) << "the game heard Escape through the store's card";
}

TEST_F(DesktopStoreTest, ARestoreIsConfirmedOnItsOwnCard) {
  Restore(kRestore);
  Tick();
  EXPECT_EQ(TextOf("Restore/Card/Product"), "No ads");
  EXPECT_EQ(TextOf("Restore/Card/Note/Text"), "Test restore, nothing is charged");
  EXPECT_EQ(TextOf("Restore/Card/Confirm/Label"), "Restore");
  TapOn(Card("Restore/Card/Confirm"));
  Tick();
  EXPECT_EQ(answers, (std::vector<std::string>{R"({"id":9,"storeID":"bc.noads","test":true})"}));
}

TEST_F(DesktopStoreTest, AnOrderOfSeveralShowsTheCount) {
  // The count is added to the name here; with a count of 1, as in kOrder, the card shows the name
  // alone.
  Order(R"({"id":7,"name":"Hint pack","usPrice":0.99,"cnPrice":6,"orderId":"o","count":3})");
  Tick();
  EXPECT_EQ(TextOf("Order/Card/Product"), "Hint pack × 3");
}

TEST_F(DesktopStoreTest, ARequestThatIsNoObjectOrComesWhileACardShowsFailsAtOnce) {
  for (const char* request : {"", "[1,2]", "{\"id\":", "null"}) {
    answers.clear();
    // This goes straight to the plug-in, because the bridge takes a parsed object and could not
    // pass on such raw text. WrapCallback registers the callback and gives the id to answer to.
    desktop->order(request, Client::Ins->Native->nativeDelegate->WrapCallback(Collect()));
    Tick();
    EXPECT_EQ(answers, (std::vector<std::string>{"none"})) << request;
    EXPECT_EQ(Card("Order"), nullptr) << request;
  }

  answers.clear();
  Order(kOrder);
  Tick();
  // The order's card is still up, so the restore is refused without a card of its own and its
  // answer comes first in the list.
  Restore(kRestore);
  Tick();
  EXPECT_EQ(answers, (std::vector<std::string>{"none"}));  // the restore; the order still waits
  EXPECT_EQ(Card("Restore"), nullptr);
  TapOn(Card("Order/Card/Confirm"));
  Tick();
  // Fatal on purpose: the next line reads the second entry.
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_NE(answers[1], "none");
}

TEST_F(DesktopStoreTest, ACardOfAClientThatIsGoneAnswersNothingToTheNextClient) {
  Order(kOrder);  // callback id 1 of this client
  Tick();
  Client::Ins->Destroy();
  Tick();
  StartClient();
  Tick();
  ASSERT_TRUE(Client::IsInited());
  // The card went with its client, and the list below stays empty because its order is never
  // answered, not even as cancelled.
  EXPECT_EQ(Card("Order"), nullptr);
  EXPECT_EQ(answers, (std::vector<std::string>{}));
}

TEST_F(DesktopStoreTest, ABuildWithTheTestStoreOffAnswersWithNoObjectAndShowsNothing) {
  const std::string text = support::ReadFile(BuildSettings::File());
  const JObjectRef settings = JObject::Parse(text);
  settings["DesktopPlugin"]->AsObject()->Add("TestStore", false);
  // The temporary stream is closed at the end of this statement, before the settings switch to the
  // file. TearDown switches back.
  std::ofstream(dataDir / "settings.json") << settings->ToString();
  BuildSettings::UseFile(dataDir / "settings.json");

  // Both requests fall in one frame. With the store on, the order would open a card and wait; here
  // each is answered with no object.
  Order(kOrder);
  Restore(kRestore);
  Tick();
  EXPECT_EQ(answers, (std::vector<std::string>{"none", "none"}));
  EXPECT_EQ(Card("Order"), nullptr);
  EXPECT_EQ(Card("Restore"), nullptr);
}

TEST_F(DesktopStoreTest, TheCardSpeaksEachLanguage) {
  struct Case {
    LanguageEnum language;
    const char* title;
    const char* note;
    const char* buy;
    const char* cancel;
  };
  const Case cases[] = {
      {LanguageEnum::zh, "测试商店", "测试购买，不会收取任何费用", "购买", "取消"},
      {LanguageEnum::zht, "測試商店", "測試購買，不會收取任何費用", "購買", "取消"},
      {LanguageEnum::en, "Test store", "Test purchase, nothing is charged", "Buy", "Cancel"},
      {LanguageEnum::jp, "テストストア", "テスト購入です。料金はかかりません", "購入", "キャンセル"},
      {LanguageEnum::kr, "테스트 스토어", "테스트 구매이며 요금이 청구되지 않습니다", "구매", "취소"},
  };
  for (const Case& c : cases) {
    // The language changes under a running client, so each new card must take its texts when it is
    // built.
    UseLanguage(c.language);
    answers.clear();
    Order(kOrder);
    Tick();
    EXPECT_EQ(TextOf("Order/Card/Title"), c.title);
    EXPECT_EQ(TextOf("Order/Card/Note/Text"), c.note);
    EXPECT_EQ(TextOf("Order/Card/Confirm/Label"), c.buy);
    EXPECT_EQ(TextOf("Order/Card/Cancel/Label"), c.cancel);
    // The card has to be closed before the next round, or that round's order would be refused as a
    // second one.
    TapOn(Card("Order/Card/Cancel"));
    Tick();
    EXPECT_EQ(answers, (std::vector<std::string>{"none"}));
  }
}

}  // namespace
}  // namespace PelPlugin::test
