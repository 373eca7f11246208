#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The code page 437 code of a Unicode character, as a PC with that code page would queue
// it (so 'ñ' is 164); nothing for characters the code page lacks.
std::optional<uint8_t> cp437_from_unicode(char32_t c);

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string decode_utf8(std::string_view text);

// Code page 437 text as UTF-8, as a PC with that code page would show it in text mode;
// control codes (CR, LF, ...) stay as they are.
std::string utf8_from_cp437(std::string_view text);

}  // namespace host
