// Names inside the game's files are Shift-JIS (code page 932).
#pragma once

#include <string>

namespace platform {

// Decodes CP932 text to UTF-8. A byte that does not start a valid character
// becomes U+FFFD and decoding goes on with the next byte.
std::string shiftJisToUtf8(const std::string& text);

}  // namespace platform
