#pragma once
// SDL's scancodes name key positions, as the W3C KeyboardEvent.code names do; the window
// passes keys on by those names (host/shared/key_positions.h).
#include <SDL.h>

#include <string_view>

#include "host/shared/keyboard_input.h"

// The position's name, or "" for a key the PC has no counterpart of.
std::string_view key_code_name(SDL_Scancode scancode);

// An SDL key event as a host key event.
HostKeyEvent host_key_event(const SDL_KeyboardEvent& event);
