#pragma once

#include <string>
#include <string_view>

#include "client/vesk/VeskPassLogin.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "screens/ui/SingleUiBehaviour.h"
#include "screens/ui/UIGroup.h"

namespace PelPlugin {

// The account dialog of the publisher's accounts, over the main stack: a login panel (user name and
// password, the visitor login, the way to registration and to a forgotten password), a register
// panel, and a find-password panel with a QR code of the reset page (TV builds). A login that
// succeeds hands its result to OnLogin and closes the dialog; a failure leaves it open with its
// toast; a dialog closed without a login hands OnLogin none, once.
class VeskPassUI final : public PelUI::SingleUiBehaviour<VeskPassUI> {
 public:
  static constexpr std::string_view ITEM_NAME = "UI/VeskPass";
  static constexpr std::string_view BACKGROUND = "UI/AlphaBlock";
  static inline std::shared_ptr<PelUI::UIGroup> uiGroup;  // the dialog's group while it is shown

  engine::Ref<engine::GameObject> goLogin;
  engine::Ref<engine::GameObject> goRegister;
  engine::Ref<engine::GameObject> goFindPassword;
  engine::Ref<engine::GameObject> goFindPasswordButton;
  engine::Ref<engine::InputField> inpLoginUserName;
  engine::Ref<engine::InputField> inpLoginPassword;
  engine::Ref<engine::InputField> inpRegisterUserName;
  engine::Ref<engine::InputField> inpRegisterPassword;
  engine::Ref<engine::InputField> inpRegisterCheck;
  engine::Ref<engine::RawImage> imgQRCode;

  LoginCallback OnLogin;
  std::string username;  // last read from the login inputs
  std::string password;

  // Sets the publisher app id and opens the dialog (an error is logged without a main stack, and
  // `onLogin` gets none).
  static void Show(const std::string& veskAppID, LoginCallback onLogin);

  // Show arguments: the app id and the login callback.
  void OnUIShow(const PelUI::UIArgs& args) override;
  void OnUIClose() override;

  void ShowLogin();
  void ShowRegister();
  void ShowFindPassword();
  void DoQuickLogin();
  void DoLogin();
  void DoRegister();
  void DoFindPassword();
  void DoUserAgreement();
  // The close button.
  void OnCloseClick();

  // Registers the component for templates ("VeskPassUI") and its button actions.
  static void Register();

 protected:
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void OnAnswer(const Data::Json::JObjectRef& result);
  void Close();
};

}  // namespace PelPlugin
