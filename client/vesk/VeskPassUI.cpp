/*
 * Runs the account dialog from opening to the answer its caller gets. Show puts the screen on the
 * ModMenu stack with the app id and the callback as arguments; OnUIShow takes the callback into
 * OnLogin and fills the login panel. The login and registration actions hand a request to
 * VeskPassLogin, and its result comes back through OnAnswer, which closes the dialog on success
 * and keeps it open on a null result. Both OnAnswer and OnUIClose empty OnLogin before calling it,
 * so whichever comes first is the one that answers.
 */
#include "client/vesk/VeskPassUI.h"

#include <regex>

#include "client/Client.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/CloneRemap.h"
#include "engine/core/Log.h"
#include "engine/device/UrlOpener.h"
#include "engine/ui/EventSystemActions.h"
#include "foundation/localization/LocalizedUtil.h"
#include "foundation/qrcode/QRCodeImage.h"
#include "screens/CommonTip.h"
#include "screens/ModMenu.h"
#include "screens/WaitTip.h"

namespace PelPlugin {
namespace {

// False while there is no client or config; DoFindPassword then takes the browser path.
bool TVMode() {
  return Client::Ins && Client::Ins->Config && Client::Ins->Config->TVMode;
}
bool SupportQRCode() {
  return Client::Ins && Client::Ins->Config && Client::Ins->Config->SupportQRCode;
}

// Panels come from template references, which stay null when the template lacks them; such a panel
// is skipped.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

std::string TextOf(const engine::Ref<engine::InputField>& input) {
  return input ? input->text() : std::string();
}

void Toast(std::string_view key) {
  bombclear::CommonTip::Show(LocalizedUtil::T(key));
}

}  // namespace

// The app id goes to VeskPassLogin before the dialog can send a request. Where no dialog comes up,
// the callback gets null here, so the caller isn't left waiting.
void VeskPassUI::Show(const std::string& veskAppID, LoginCallback onLogin) {
  VeskPassLogin::SetAppID(veskAppID);
  if (!bombclear::ModMenu::Ins) {
    engine::Log::Error("[VeskPass] no main screen stack to show the account dialog on");
    if (onLogin) onLogin(nullptr);
    return;
  }
  uiGroup = bombclear::ModMenu::Ins->Overlay({std::string(BACKGROUND), std::string(ITEM_NAME)},
                                             {veskAppID, onLogin});
  if (uiGroup == nullptr && onLogin) onLogin(nullptr);
}

void VeskPassUI::OnUIShow(const PelUI::UIArgs& args) {
  SingleUiBehaviour::OnUIShow(args);
  // Only the callback is taken: the first argument, the app id, was already applied by Show. An
  // argument that holds no LoginCallback leaves OnLogin as it was.
  if (args.size() >= 2) {
    if (auto cb = PelUI::detail::TakeArg<LoginCallback>(args[1])) OnLogin = std::move(*cb);
  }
  SetActive(goLogin, false);
  SetActive(goRegister, false);
  SetActive(goFindPassword, false);
  // The button depends on SupportQRCode, while what it does when pressed depends on TVMode.
  SetActive(goFindPasswordButton, SupportQRCode());
  username = VeskPassLogin::Username();
  password = VeskPassLogin::Password();
  if (inpLoginUserName) inpLoginUserName->SetTextWithoutNotify(username);
  if (inpLoginPassword) {
    // The password type is set before the stored password goes in, whatever type the template gave
    // the input.
    inpLoginPassword->SetContentType(engine::InputField::ContentType::Password);
    inpLoginPassword->SetTextWithoutNotify(password);
  }
  ShowLogin();
}

void VeskPassUI::OnUIClose() {
  SingleUiBehaviour::OnUIClose();
  // OnLogin is emptied before the call, so a callback that leads back here finds nothing to
  // answer. The explicit null is needed because a moved-from callable has no promised state. After
  // a successful login OnAnswer has already taken the callback and this does nothing.
  if (OnLogin) {
    LoginCallback cb = std::move(OnLogin);
    OnLogin = nullptr;
    cb(nullptr);
  }
}

void VeskPassUI::ShowLogin() {
  SetActive(goLogin, true);
  SetActive(goRegister, false);
  SetActive(goFindPassword, false);
}

void VeskPassUI::ShowRegister() {
  SetActive(goLogin, false);
  SetActive(goRegister, true);
  SetActive(goFindPassword, false);
}

// Leaves goLogin as it is, unlike the two methods above. The code is built from the reset address
// each time the panel is shown.
void VeskPassUI::ShowFindPassword() {
  SetActive(goRegister, false);
  SetActive(goFindPassword, true);
  if (imgQRCode) imgQRCode->SetTexture(QRCode::Encode(VeskPassLogin::FindPassword(), 20));
}

void VeskPassUI::DoQuickLogin() {
  bombclear::WaitTip::Show();
  engine::Ref<VeskPassUI> self(this);
  // The answer may come after the dialog is gone, so the lambda holds a Ref and tests it. OnAnswer
  // can't run then, and the wait tip would stay up if it weren't hidden here.
  VeskPassLogin::QuickLogin([self](Data::Json::JObjectRef result) {
    if (self) {
      self->OnAnswer(result);
    } else {
      bombclear::WaitTip::Hide();
    }
  });
}

void VeskPassUI::DoLogin() {
  username = TextOf(inpLoginUserName);
  password = TextOf(inpLoginPassword);
  // The name is checked first: with both inputs empty the toast is UI_VESKPASSUI_DOLOGIN, with
  // only the password empty UI_VESKPASSUI_DOLOGIN_1. Returning before the wait tip is shown leaves
  // nothing to hide.
  if (username.empty() || password.empty()) {
    Toast(username.empty() ? "UI_VESKPASSUI_DOLOGIN" : "UI_VESKPASSUI_DOLOGIN_1");
    ShowLogin();
    return;
  }
  bombclear::WaitTip::Show();
  engine::Ref<VeskPassUI> self(this);
  VeskPassLogin::Login(username, password, [self](Data::Json::JObjectRef result) {
    if (self) {
      self->OnAnswer(result);
    } else {
      bombclear::WaitTip::Hide();
    }
  });
}

void VeskPassUI::DoRegister() {
  // Built on the first call and kept. "abc_12" passes with six characters; "abc12" is too short
  // and "abc 123" has a space.
  static const std::regex kUserName("^[a-zA-Z0-9_]{6,16}$");
  // "=-_" is the range from '=' to '_': the capitals, '>', '?', '@', '[', '\', ']', '^' and '_'.
  static const std::regex kPassword("^[A-Za-z0-9+=-_.,<>?]{6,16}$");
  const std::string name = TextOf(inpRegisterUserName);
  const std::string pwd = TextOf(inpRegisterPassword);
  const std::string check = TextOf(inpRegisterCheck);
  // The first check that fails picks the toast: empty inputs, then the form of name and password,
  // then the repeat. With a valid name, the password "abc12" repeated as "abc13" is refused for
  // its length, not for the mismatch.
  const char* refusal = nullptr;
  if (name.empty()) {
    refusal = "UI_VESKPASSUI_DOLOGIN";
  } else if (pwd.empty()) {
    refusal = "UI_VESKPASSUI_DOLOGIN_1";
  } else if (check.empty()) {
    refusal = "UI_VESKPASSUI_DOREGISTER";
  } else if (!std::regex_match(name, kUserName)) {
    refusal = "UI_VESKPASSUI_DOREGISTER_1";
  } else if (!std::regex_match(pwd, kPassword)) {
    refusal = "UI_VESKPASSUI_DOREGISTER_2";
  } else if (check != pwd) {
    refusal = "UI_VESKPASSUI_DOREGISTER_3";
  }
  if (refusal != nullptr) {
    Toast(refusal);
    return;
  }
  engine::Ref<VeskPassUI> self(this);
  // A registration that succeeds ends like a login: OnAnswer hands its result to OnLogin and
  // closes the dialog.
  VeskPassLogin::Register(name, pwd, [self](Data::Json::JObjectRef result) {
    if (self) {
      self->OnAnswer(result);
    } else {
      bombclear::WaitTip::Hide();
    }
  });
}

void VeskPassUI::DoFindPassword() {
  if (TVMode()) {
    ShowFindPassword();
  } else {
    engine::UrlOpener::Open(VeskPassLogin::FindPassword());
  }
}

void VeskPassUI::DoUserAgreement() {
  engine::UrlOpener::Open(VeskPassLogin::UserAgreement());
}

void VeskPassUI::OnCloseClick() {
  Close();
}

void VeskPassUI::OnAnswer(const Data::Json::JObjectRef& result) {
  bombclear::WaitTip::Hide();
  if (!result) return;  // RequestCallback showed why; the player may try again
  // The callback is taken out before Close, because a close that reaches OnUIClose would otherwise
  // answer it with null ahead of the real result. It is called after Close, so it may open another
  // screen without that one being closed here.
  LoginCallback cb = std::move(OnLogin);
  OnLogin = nullptr;
  Close();
  if (cb) cb(result);
}

// BackTo first returns to the dialog's group, then Back leaves it. Without a group only the single
// Back is done.
void VeskPassUI::Close() {
  if (!bombclear::ModMenu::Ins) return;
  // The dialog's own group, with whatever was laid over it (the password-reset code).
  const std::shared_ptr<PelUI::UIGroup> group = uiGroup;
  if (group) bombclear::ModMenu::Ins->BackTo(group);
  bombclear::ModMenu::Ins->Back();
  // Closing may run a callback that shows the dialog again and stores a new group; the comparison
  // keeps that one from being cleared.
  if (uiGroup == group) uiGroup = nullptr;
}

// Points a clone's references at its own objects. A new reference field needs a line here as well
// as in Register, or a clone goes on using the objects of the one it was copied from.
void VeskPassUI::RemapReferences(const engine::CloneMap& map) {
  goLogin = engine::Remap(goLogin, map);
  goRegister = engine::Remap(goRegister, map);
  goFindPassword = engine::Remap(goFindPassword, map);
  goFindPasswordButton = engine::Remap(goFindPasswordButton, map);
  inpLoginUserName = engine::Remap(inpLoginUserName, map);
  inpLoginPassword = engine::Remap(inpLoginPassword, map);
  inpRegisterUserName = engine::Remap(inpRegisterUserName, map);
  inpRegisterPassword = engine::Remap(inpRegisterPassword, map);
  inpRegisterCheck = engine::Remap(inpRegisterCheck, map);
  imgQRCode = engine::Remap(imgQRCode, map);
}

void VeskPassUI::Register() {
  engine::ComponentRegistry::Register<VeskPassUI>("VeskPassUI", [](VeskPassUI& ui,
                                                                   engine::TemplateFields& f) {
    // The binder runs after this reader has returned. It captures the component's member through
    // the reference parameter, not a local, so the component must still exist when the references
    // are resolved.
    const auto object = [&f](const char* name, engine::Ref<engine::GameObject>& field) {
      f.Reference(name, [&field](engine::GameObject* o) { field = engine::Ref<engine::GameObject>(o); });
    };
    const auto input = [&f](const char* name, engine::Ref<engine::InputField>& field) {
      // An object without an InputField leaves the member null, which OnUIShow and TextOf allow
      // for.
      f.Reference(name, [&field](engine::GameObject* o) { field = o->GetComponent<engine::InputField>(); });
    };
    object("goLogin", ui.goLogin);
    object("goRegister", ui.goRegister);
    object("goFindPassword", ui.goFindPassword);
    object("goFindPasswordButton", ui.goFindPasswordButton);
    input("inpLoginUserName", ui.inpLoginUserName);
    input("inpLoginPassword", ui.inpLoginPassword);
    input("inpRegisterUserName", ui.inpRegisterUserName);
    input("inpRegisterPassword", ui.inpRegisterPassword);
    input("inpRegisterCheck", ui.inpRegisterCheck);
    f.Reference("imgQRCode",
                [&ui](engine::GameObject* o) { ui.imgQRCode = o->GetComponent<engine::RawImage>(); });
  });
  using A = engine::UIActions;
  // Templates bind buttons by these strings, so renaming one breaks the templates that use it.
  // ShowFindPassword is left out: DoFindPassword is the way to it.
  A::Register<VeskPassUI>("VeskPassUI", "ShowLogin", &VeskPassUI::ShowLogin);
  A::Register<VeskPassUI>("VeskPassUI", "ShowRegister", &VeskPassUI::ShowRegister);
  A::Register<VeskPassUI>("VeskPassUI", "DoQuickLogin", &VeskPassUI::DoQuickLogin);
  A::Register<VeskPassUI>("VeskPassUI", "DoLogin", &VeskPassUI::DoLogin);
  A::Register<VeskPassUI>("VeskPassUI", "DoRegister", &VeskPassUI::DoRegister);
  A::Register<VeskPassUI>("VeskPassUI", "DoFindPassword", &VeskPassUI::DoFindPassword);
  A::Register<VeskPassUI>("VeskPassUI", "DoUserAgreement", &VeskPassUI::DoUserAgreement);
  A::Register<VeskPassUI>("VeskPassUI", "OnCloseClick", &VeskPassUI::OnCloseClick);
}

}  // namespace PelPlugin
