#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "foundation/localization/CompositeFormat.h"

// The texts of the current language: every loaded table merged into one map, key → text, keys
// exact and case-sensitive. One instance lives for the whole run.
class LocalizedDict {
 public:
  static LocalizedDict& Ins();

  // Merges the table at resource path `path` (language folder first): a JSON object of
  // key → text. A later table overrides an earlier one key by key, logging each key it replaces.
  // A missing or malformed table logs an error and returns false; the members read before a
  // malformed one stay added.
  bool Load(const std::string& path);
  // Merges table text that is already in hand; `name` is for the log.
  bool LoadText(std::string_view json, const std::string& name);
  void UnLoad();

  // The text of `key`, with its marks filled from `args` when there are any, and every "$$$"
  // turned into a line break. A missing or empty text logs an error and gives the key; a text
  // whose marks do not fit the arguments logs an error and is returned unformatted.
  std::string Localized(std::string_view key,
                        std::span<const PelPlugin::Localization::FormatArg> args = {}) const;

  std::map<std::string, std::string, std::less<>> Dict;
};
