#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "screens/ui/UIArgs.h"

namespace PelUI {

// A component on a shown instance's root that takes the stack's notifications.
//
// It may also declare a typed entry point, by convention named OnUIShowArgs, that receives the
// show arguments as ordinary parameters right after OnUIShow:
//
//   class QRCodeDialog : public SingleUiBehaviour<QRCodeDialog> {
//    public:
//     QRCodeDialog() { DeclareOnUIShowArgs(&QRCodeDialog::OnUIShowArgs); }
//     void OnUIShowArgs(std::string url);
//   };
//
// The caller of Cover or Overlay then passes exactly those values ({std::string(url)}); a list
// of another length or with another type in some place is logged as an error and the entry point
// is not called. Callbacks travel as the std::function type the parameter names.
class IUIStackBehaviour {
 public:
  virtual ~IUIStackBehaviour() = default;

  // The group of the instance enters the stack.
  virtual void OnUIShow(const UIArgs& args) = 0;
  // The group leaves the stack.
  virtual void OnUIClose() = 0;
  // Something is put over the group: `cover` when a new page covers it, false for an overlay.
  virtual void OnUIPause(bool cover) = 0;
  // What was over it is gone: `fromCover` when the covering page left, false for an overlay.
  virtual void OnUIResume(bool fromCover) = 0;

  bool DeclaresOnUIShowArgs() const { return static_cast<bool>(onUIShowArgs_); }
  // Runs the declared entry point with `args`; `who` names the instance in error lines.
  void CallOnUIShowArgs(const UIArgs& args, const std::string& who) {
    if (onUIShowArgs_) onUIShowArgs_(*this, args, who);
  }

 protected:
  IUIStackBehaviour() = default;
  IUIStackBehaviour(const IUIStackBehaviour&) = default;
  IUIStackBehaviour& operator=(const IUIStackBehaviour&) = default;

  // Declares `method` as this component's OnUIShowArgs. The declaration holds no pointer to the
  // object, so a clone of the component keeps it.
  template <typename Self, typename... Params>
  void DeclareOnUIShowArgs(void (Self::*method)(Params...)) {
    static_assert(std::is_base_of_v<IUIStackBehaviour, Self>,
                  "OnUIShowArgs must belong to a stack behaviour");
    onUIShowArgs_ = [method](IUIStackBehaviour& self, const UIArgs& args, const std::string& who) {
      if (args.size() != sizeof...(Params)) {
        engine::Log::Error("OnUIShowArgs of ", who, ": expects ", sizeof...(Params), " arguments, got ",
                           args.size());
        return;
      }
      detail::CallWithArgs(static_cast<Self&>(self), method, args, who, std::index_sequence_for<Params...>{});
    };
  }

 private:
  std::function<void(IUIStackBehaviour&, const UIArgs&, const std::string&)> onUIShowArgs_;
};

}  // namespace PelUI
