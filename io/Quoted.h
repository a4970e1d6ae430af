#pragma once

#include <string>
#include <string_view>

namespace chua {

// A user's text (an argument, a file name) between single quotes for a message, each control
// character written as \xNN: the message stays on one line and sends the terminal nothing
// but text.
std::string Quoted(std::string_view text);

}  // namespace chua
