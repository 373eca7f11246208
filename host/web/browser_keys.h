#pragma once
// The PC key at each of the browser's key positions, which KeyboardEvent.code names after
// the US layout ("KeyQ" is the key right of Tab, whatever the layout prints on it).
#include <cstdint>
#include <optional>
#include <string_view>

#include "pc/pc_keys.h"

namespace host::web {

struct BrowserKey {
  uint32_t position = 0;            // a number of the position's own; 0 for a code not known here
  std::optional<vpc::PcKeyId> key;  // none: the PC has no such key
};

BrowserKey browser_key(std::string_view code);

}  // namespace host::web
