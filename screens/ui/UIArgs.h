#pragma once

#include <any>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace PelUI {

// The arguments a screen is shown with: an ordered list of untyped values (integers, booleans,
// strings, callbacks as std::function). Callers with none pass an empty list.
using UIArgs = std::vector<std::any>;

namespace detail {

// A readable name of a type for error lines ("std::function<void (int)>").
std::string TypeName(const std::type_info& type);

// The argument as a value of type P, or nothing when it holds another type. A string parameter
// also takes a C string, so that callers may write a literal.
template <typename P>
std::optional<P> TakeArg(const std::any& value) {
  if (const P* exact = std::any_cast<P>(&value)) return *exact;
  if constexpr (std::is_same_v<P, std::string>) {
    if (const auto* text = std::any_cast<const char*>(&value)) {
      if (*text != nullptr) return std::string(*text);
    }
    if (const auto* text = std::any_cast<char*>(&value)) {
      if (*text != nullptr) return std::string(*text);
    }
    if (const auto* view = std::any_cast<std::string_view>(&value)) return std::string(*view);
  }
  return std::nullopt;
}

// Calls `method` on `self` with the elements of `args` as its parameters, in order. A list of
// another length, or an element of another type, is logged as an error naming `who`, and the
// method is not called.
template <typename Self, typename... Params, std::size_t... I>
void CallWithArgs(Self& self, void (Self::*method)(Params...), const UIArgs& args, const std::string& who,
                  std::index_sequence<I...> /*indices*/) {
  std::tuple<std::optional<std::decay_t<Params>>...> values{TakeArg<std::decay_t<Params>>(args[I])...};
  bool fits = true;
  auto check = [&](std::size_t index, bool present, const std::type_info& expected) {
    if (present || !fits) return;
    fits = false;
    engine::Log::Error("OnUIShowArgs of ", who, ": argument ", index + 1, " is ",
                       TypeName(args[index].type()), ", expected ", TypeName(expected));
  };
  (check(I, std::get<I>(values).has_value(), typeid(std::decay_t<Params>)), ...);
  if (!fits) return;
  (self.*method)(std::move(*std::get<I>(values))...);
}

}  // namespace detail

}  // namespace PelUI
