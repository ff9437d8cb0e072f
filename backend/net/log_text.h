#pragma once
// Texts that came over the network, made safe for a log line: a peer must not be able to start
// a fake line or hide part of one, so control characters and backslashes are written as escapes.
#include <string>
#include <string_view>

// "\n" → "\\n", "\r" → "\\r", "\t" → "\\t", "\\" → "\\\\", any other byte below 0x20 and 0x7F
// as "\\xHH"; everything else, UTF-8 included, as it is.
std::string escapeForLog(std::string_view text);
