#pragma once
// The PC key at each of SDL's scancodes, which name positions on the keyboard whatever
// the layout prints on them.
#include <SDL.h>

#include <optional>

#include "host/shared/host_key.h"
#include "pc/pc_keys.h"

namespace host::window {

// The PC key at this position, or none for a key the PC has no counterpart of.
std::optional<vpc::PcKeyId> pc_key_at(SDL_Scancode scancode);

// An SDL key event as a host key event: its position is the scancode.
HostKeyEvent host_key_event(const SDL_KeyboardEvent& event);

}  // namespace host::window
