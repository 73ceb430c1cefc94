/*
 * Plays a purchase out as a card on screen and gives its result to the plug-in as a queued answer.
 * Show checks the request, builds the card and hands the callback id and the ready-made answer to
 * a StoreCard. The buttons, Escape and destruction all end in StoreCard::Decide, which answers
 * once and removes the card. Abandon cuts the card off from the plug-in before destroying it, so
 * that path answers nothing. One card can wait at a time, on a layer that is kept for later
 * purchases.
 */
#include "client/native/DesktopStore.h"

#include <cstdio>

#include "client/native/DesktopPlugin.h"
#include "client/native/DesktopWidgets.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "foundation/json/JObject.h"
#include "foundation/localization/LString.h"
#include "foundation/localization/LocalizedUtil.h"
#include "foundation/storage/BuildSettings.h"

namespace PelPlugin {

using Data::Json::JObject;
using Data::Json::JObjectRef;
using DesktopWidgets::Box;
using DesktopWidgets::Label;
using DesktopWidgets::Picture;
using engine::Color;
using engine::GameObject;

namespace {

constexpr Color kInk{0.17f, 0.2f, 0.31f, 1};
constexpr Color kMuted{0.45f, 0.49f, 0.56f, 1};
constexpr Color kNote{1.0f, 0.83f, 0.42f, 1};  // gold on the dark display, as the best time

// The answer a store gives after the payment went through (or the purchase was found again):
// what was paid for, and that it was a test.
std::string ConfirmedAnswer(DesktopStore::Request kind, const JObject& request) {
  // An order gives orderId, id, storeID, count and test; a restore gives just id, storeID and
  // test. Fields absent from the request get defaults: id 0 and count 1.
  JObjectRef answer = Data::Json::Make<JObject>();
  if (kind == DesktopStore::Request::Order) answer->Add("orderId", request["orderId"]->OptString());
  answer->Add("id", request["id"]->OptInt(0));
  answer->Add("storeID", request["storeID"]->OptString());
  if (kind == DesktopStore::Request::Order) answer->Add("count", request["count"]->OptInt(1));
  answer->Add("test", true);
  return answer->ToString();
}

std::string Money(const char* currency, double amount) {
  // An amount of 1.5 with "US$" becomes "US$ 1.50". snprintf cuts a longer text to 47 characters
  // instead of overrunning the buffer.
  char text[48];
  std::snprintf(text, sizeof text, "%s %.2f", currency, amount);
  return text;
}

// The card's decision, answered once: confirmed or cancelled. A card destroyed some other way (a
// reset of everything) answers as cancelled, so the buyer still hears the end.
class StoreCard final : public engine::ComponentOf<StoreCard> {
 public:
  DesktopPlugin* plugin = nullptr;
  int32_t callbackId = -1;
  std::string confirmed;  // the answer to give when the player confirms

  void Decide(bool confirm) {
    // The flag is set before anything else happens, so a second click, or the OnDestroy that
    // follows the Destroy below, cannot answer the same callback twice.
    if (answered_) return;
    answered_ = true;
    engine::Log::Info("[DesktopPlugin] test store: ", confirm ? "confirmed" : "cancelled");
    // A null plugin means the card was abandoned. The text "null" is what a cancelled payment
    // answers: valid JSON, but no object.
    if (plugin != nullptr) plugin->Answer(callbackId, confirm ? confirmed : "null");
    GameObject::Destroy(&gameObject());
  }

 protected:
  // The card covers the game: keys and touches reach it, not the game under it, until it is gone.
  void Awake() override { engine::Input::HoldInput(this); }
  // Escape (a phone's back key) cancels, as the card's close control does.
  void Update() override {
    if (engine::Input::GetKeyDown(engine::Key::Escape, this)) Decide(false);
  }
  void OnDestroy() override {
    // Decide still reads plugin here, so whoever destroys the card without wanting an answer must
    // clear that pointer first, as Abandon does.
    if (!answered_) Decide(false);
    // Pairs with the HoldInput in Awake; without it the game would stay without keys and touches
    // after the card is gone.
    engine::Input::ReleaseInput(this);
  }

 private:
  bool answered_ = false;
};

// Places a button at the panel's bottom centre, shifted by x. Both buttons are 340 wide and stand
// at -190 and 190, which leaves a gap of 380 - 340 = 40 between them.
GameObject* CardButton(GameObject* parent, const char* name, const char* sprite, const std::string& text,
                       float x, engine::Ref<StoreCard> card, bool confirm) {
  GameObject* button = Box(parent, name, {0.5f, 0}, {0.5f, 0}, {340, 130}, {x, 120});
  Picture(button, sprite, Color::white(), true);
  Label(Box(button, "Label", {0, 0}, {1, 1}, {-24, 0}), text, 46, Color::white())
      ->SetFontStyle(engine::Text::Style::Bold);
  // The listener holds a Ref and tests it, so a click arriving after the card was destroyed does
  // nothing.
  button->AddComponent<engine::Button>()->onClick().AddListener([card, confirm] {
    if (card) card->Decide(confirm);
  });
  return button;
}

}  // namespace

DesktopStore::~DesktopStore() {
  // Must come before the layer is destroyed: destroying the layer takes the card with it, and a
  // card still tied to the plug-in would then answer as cancelled.
  Abandon();
  if (layer_) GameObject::DestroyImmediate(layer_.get());
}

// On unless the setting says false. Show does not look at this, so the caller has to ask before
// using the store.
bool DesktopStore::Enabled() {
  return BuildSettings::Get("DesktopPlugin")["TestStore"]->OptBool(true);
}

void DesktopStore::Abandon() {
  if (!card_) return;
  // Cleared before Destroy because OnDestroy cancels an undecided card, which would otherwise
  // queue an answer for the client that is gone.
  if (auto* card = card_->GetComponent<StoreCard>()) card->plugin = nullptr;
  GameObject::Destroy(card_.get());
  // Forgetting the card at once lets the next Show open a new one without waiting for the old
  // object to disappear.
  card_.reset();
}

void DesktopStore::Show(Request kind, const std::string& requestJson, int32_t callbackId) {
  const bool order = kind == Request::Order;
  // The empty default comes back when the text does not parse to an object, and the branch below
  // turns that into a failure answer.
  const JObjectRef request = JObject::OptParse(requestJson, JObjectRef());
  if (!request) {
    engine::Log::Error("[DesktopPlugin] test store: the ", order ? "order" : "restore",
                       " request is not a JSON object: ", requestJson);
    plugin_.Answer(callbackId, "null");
    return;
  }
  // A card already decided may still exist until its destruction is carried out; it no longer
  // counts as showing, so a new purchase can start straight away.
  if (card_ && !card_->destroyRequested()) {
    engine::Log::Info("[DesktopPlugin] test store: a purchase is being confirmed already; this one fails");
    plugin_.Answer(callbackId, "null");
    return;
  }
  // Created at the first purchase and reused afterwards; should the layer have been destroyed, the
  // empty Ref leads to a new one.
  if (!layer_) layer_ = DesktopWidgets::OverlayLayer("DesktopStore(AUTO)");

  // The dimmer takes every pointer event: the game waits until the player decides.
  GameObject* root = Box(layer_.get(), order ? "Order" : "Restore", {0, 0}, {1, 1});
  Picture(root, "w_dimmer");
  auto* card = root->AddComponent<StoreCard>();
  card->plugin = &plugin_;
  card->callbackId = callbackId;
  // Built now so that the card needs nothing from the request later; the parsed object is released
  // when Show returns.
  card->confirmed = ConfirmedAnswer(kind, *request);
  const engine::Ref<StoreCard> handle(card);

  GameObject* panel = Box(root, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {880, 760});
  Picture(panel, "w_panel", Color::white(), true);
  Label(Box(panel, "Title", {0, 1}, {1, 1}, {-200, 110}, {0, -100}),
        LocalizedUtil::T(LString::GAMECLIENT_TESTSTORE_TITLE), 60, kInk)
      ->SetFontStyle(engine::Text::Style::Bold);

  std::string product = (*request)["name"]->OptString();
  const int32_t count = (*request)["count"]->OptInt(1);
  // The count is shown from 2 up: a product named "Gems" with count 3 reads "Gems × 3", with count
  // 1 just "Gems". A restore never shows one.
  if (order && count > 1) product += " × " + std::to_string(count);
  Label(Box(panel, "Product", {0, 1}, {1, 1}, {-120, 90}, {0, -230}), product, 50, kInk);
  // Both currencies are shown side by side; a price absent from the request reads as 0.00.
  Label(Box(panel, "Price", {0, 1}, {1, 1}, {-120, 70}, {0, -320}),
        Money("US$", (*request)["usPrice"]->OptDouble(0)) + "  ·  " +
            Money("CN¥", (*request)["cnPrice"]->OptDouble(0)),
        40, kMuted);
  GameObject* note = Box(panel, "Note", {0.5f, 1}, {0.5f, 1}, {800, 130}, {0, -450});
  Picture(note, "w_display", Color::white(), true)->SetRaycastTarget(false);
  Label(Box(note, "Text", {0, 0}, {1, 1}, {-40, 0}),
        LocalizedUtil::T(order ? LString::GAMECLIENT_TESTSTORE_ORDER_NOTE
                               : LString::GAMECLIENT_TESTSTORE_RESTORE_NOTE),
        40, kNote);

  CardButton(panel, "Cancel", "w_button_secondary", LocalizedUtil::T(LString::GAMECLIENT_TESTSTORE_CANCEL),
             -190, handle, false);
  CardButton(
      panel, "Confirm", "w_button_primary",
      LocalizedUtil::T(order ? LString::GAMECLIENT_TESTSTORE_BUY : LString::GAMECLIENT_TESTSTORE_RESTORE),
      190, handle, true);

  GameObject* close = Box(panel, "Close", {1, 1}, {1, 1}, {112, 112}, {-76, -76});
  Picture(close, "w_button_round");
  // The icon lies on top of the round button, so it lets pointer events through and the whole
  // button stays clickable.
  Picture(Box(close, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {64, 64}), "i_icon_close", kInk)
      ->SetRaycastTarget(false);
  close->AddComponent<engine::Button>()->onClick().AddListener([handle] {
    if (handle) handle->Decide(false);
  });

  // Remembered for the busy check at the top of Show and for Abandon.
  card_ = root;
  engine::Log::Info("[DesktopPlugin] test store: ", order ? "order " : "restore ",
                    (*request)["id"]->OptInt(0), " waits for the player");
}

}  // namespace PelPlugin
