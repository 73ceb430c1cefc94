#pragma once

#include <string_view>

namespace PelPlugin::Security {

// True when `text` is well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
// Deciphering with the wrong key yields bytes that almost never pass, which is how the text forms of
// the ciphers tell garbage from a message.
bool IsValidUtf8(std::string_view text);

}  // namespace PelPlugin::Security
