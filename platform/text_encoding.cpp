/*
 * Converts names through iconv, replacing what it cannot decode instead of failing. Pure ASCII
 * text is returned before a converter is opened; other text goes through a small buffer until no
 * input is left.
 */
#include "platform/text_encoding.h"

#include <iconv.h>

#include <cerrno>

namespace platform {

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";

bool isAscii(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

std::string shiftJisToUtf8(const std::string& text) {
  if (isAscii(text)) return text;
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // No converter: keep what is plainly readable.
    std::string out;
    for (unsigned char c : text) {
      if (c < 0x80)
        out += static_cast<char>(c);
      else
        out += kReplacement;
    }
    return out;
  }
  std::string out;
  std::string in = text;
  char* src = &in[0];
  size_t srcLeft = in.size();
  char buffer[256];
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (r != static_cast<size_t>(-1)) continue;
    // The buffer filled up. iconv has already moved src and srcLeft past what it converted, so the
    // next pass resumes there.
    if (errno == E2BIG) continue;
    // EILSEQ or a truncated character at the end: skip one byte.
    out += kReplacement;
    ++src;
    --srcLeft;
    // Returns the converter to its initial state, so the failed sequence cannot affect the next
    // one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

}  // namespace platform
