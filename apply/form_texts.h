#pragma once
#include <string_view>

// The texts of the form screen and the closing screen that are the group's own.

namespace apply {

// Drawn at (40, 380) under the form; at most 34 characters, so that the shadow stays on
// the screen.
inline constexpr std::string_view kCreditLine = "Code: Cacho Lopez / Vorkelan '98";

// The home board, mlox, for applicants who can afford the call.
inline constexpr std::string_view kHomeBoardNumber = "+54-1-555-0198";

// Where applicants from abroad send the file; at most 28 characters.
inline constexpr std::string_view kGroupEmail = "vorkelan@mlox.com.ar";

}  // namespace apply
