#include "platform/xfile_references.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

namespace platform::detail {

namespace {

uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

bool isDelimiter(uint8_t c) { return c == '{' || c == '}' || c == ';' || c == ','; }

// ---- tokens --------------------------------------------------------------------

enum class Kind { End, Bad, Word, Guid, Open, Close, Other };

struct Token {
  Kind kind = Kind::End;
  size_t begin = 0, end = 0;
  std::string word;  // a name, for Word
};

// The two token forms of a file body. Only what the brace structure needs is
// told apart: words (names, keywords, and text numbers), GUIDs, braces, and
// the rest.
struct Lexer {
  const uint8_t* p;
  size_t size;
  bool binary;
  size_t floatSize;
  size_t at = 0;

  Token next() {
    Token t;
    if (binary ? !nextBinary(t) : !nextText(t)) t.kind = Kind::Bad;
    return t;
  }

  bool nextText(Token& t) {
    for (;;) {
      while (at < size && std::isspace(p[at])) ++at;
      const bool comment = at < size && (p[at] == '#' || (p[at] == '/' && at + 1 < size && p[at + 1] == '/'));
      if (!comment) break;
      while (at < size && p[at] != '\n' && p[at] != '\r') ++at;
    }
    t.begin = at;
    if (at >= size) {
      t.kind = Kind::End;
    } else if (isDelimiter(p[at])) {
      t.kind = p[at] == '{' ? Kind::Open : p[at] == '}' ? Kind::Close : Kind::Other;
      ++at;
    } else if (p[at] == '"') {
      const void* close = std::memchr(p + at + 1, '"', size - at - 1);
      if (!close) return false;
      at = size_t(static_cast<const uint8_t*>(close) - p) + 1;
      t.kind = Kind::Other;
    } else {
      while (at < size && !std::isspace(p[at]) && !isDelimiter(p[at])) ++at;
      t.kind = p[t.begin] == '<' ? Kind::Guid : Kind::Word;
      t.word.assign(reinterpret_cast<const char*>(p + t.begin), at - t.begin);
    }
    t.end = at;
    return true;
  }

  bool skip(size_t bytes) {
    if (bytes > size - at) return false;
    at += bytes;
    return true;
  }

  // A count followed by that many items of itemSize bytes.
  bool skipList(size_t itemSize) {
    if (size - at < 4) return false;
    const size_t count = le32(p + at);
    at += 4;
    return count <= (size - at) / itemSize && skip(count * itemSize);
  }

  bool nextBinary(Token& t) {
    t.begin = at;
    if (at >= size) {
      t.kind = Kind::End;
      return true;
    }
    if (size - at < 2) return false;
    const uint32_t code = le16(p + at);
    at += 2;
    t.kind = Kind::Other;
    switch (code) {
      case 1:  // name
        if (size - at < 4) return false;
        t.kind = Kind::Word;
        t.word.assign(reinterpret_cast<const char*>(p + at + 4), std::min<size_t>(le32(p + at), size - at - 4));
        if (!skipList(1)) return false;
        break;
      case 2:  // string, then its terminator token
        if (!skipList(1) || !skip(2)) return false;
        break;
      case 3:  // integer
        if (!skip(4)) return false;
        break;
      case 5:
        t.kind = Kind::Guid;
        if (!skip(16)) return false;
        break;
      case 6:  // integer list
        if (!skipList(4)) return false;
        break;
      case 7:  // float list
        if (!skipList(floatSize)) return false;
        break;
      case 10:
        t.kind = Kind::Open;
        break;
      case 11:
        t.kind = Kind::Close;
        break;
      case 31:
        t.kind = Kind::Word;
        t.word = "template";
        break;
      default:
        if (code >= 12 && code <= 20) break;  // other separators
        if (code >= 40 && code <= 52) {       // a template's type keywords
          t.kind = Kind::Word;
          break;
        }
        return false;
    }
    t.end = at;
    return true;
  }
};

// ---- the brace structure -------------------------------------------------------

struct Range {
  size_t begin, end;
};

struct Reference {
  Range at;
  std::string name;
};

struct Scan {
  std::vector<Reference> references;     // in the material lists
  std::map<std::string, Range> defined;  // named materials, the first of each name
  std::vector<Range> topLevel;           // materials outside every object
};

struct Block {
  std::string type, name;
  size_t begin;
  bool bare;  // "{" with no header: a reference when it holds only words
  bool wordsOnly;
  std::string firstWord;
};

bool scan(Lexer& lex, Scan& out) {
  std::vector<Block> open;
  // The words since the last brace or separator: the header "Type [Name]
  // [<GUID>]" of the object that a following "{" opens.
  size_t headerWords = 0, headerBegin = 0;
  std::string headerType, headerName;
  auto resetHeader = [&] {
    headerWords = 0;
    headerType.clear();
    headerName.clear();
  };
  for (;;) {
    Token t = lex.next();
    switch (t.kind) {
      case Kind::End:
        return open.empty();
      case Kind::Bad:
        return false;
      case Kind::Word:
      case Kind::Guid:
        if (!open.empty() && open.back().bare && t.kind == Kind::Word && open.back().firstWord.empty())
          open.back().firstWord = t.word;
        if (headerWords == 0) headerBegin = t.begin;
        if (t.kind == Kind::Word && headerWords == 0) headerType = t.word;
        if (t.kind == Kind::Word && headerWords == 1) headerName = t.word;
        ++headerWords;
        break;
      case Kind::Other:
        if (!open.empty()) open.back().wordsOnly = false;
        resetHeader();
        break;
      case Kind::Open:
        if (!open.empty()) open.back().wordsOnly = false;
        open.push_back({headerType, headerName, headerWords ? headerBegin : t.begin, headerWords == 0, true, {}});
        resetHeader();
        break;
      case Kind::Close: {
        resetHeader();
        if (open.empty()) break;  // a stray brace, which assimp passes over too
        const Block b = open.back();
        open.pop_back();
        const Range r{b.begin, t.end};
        if (b.bare) {
          if (b.wordsOnly && !open.empty() && open.back().type == "MeshMaterialList")
            out.references.push_back({r, b.firstWord});
        } else if (b.type == "Material") {
          if (!b.name.empty()) out.defined.emplace(b.name, r);
          if (open.empty()) out.topLevel.push_back(r);
        }
        break;
      }
    }
  }
}

// ---- MSZIP ---------------------------------------------------------------------

// After the file's total size come blocks: the block's unpacked size, its
// packed size (counting the "CK" mark), "CK", and raw deflate data that may
// refer back into the previous block's output.
bool inflateMszip(const uint8_t* p, size_t size, size_t maxOut, std::vector<uint8_t>& out) {
  constexpr size_t kBlockOut = 1u << 16;
  if (size < 4) return false;
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  bool ok = true;
  size_t at = 4, previous = 0;
  while (ok && size - at >= 4) {
    const size_t packed = le16(p + at + 2);
    at += 4;
    const size_t start = out.size();
    if (packed < 2 || packed > size - at || p[at] != 'C' || p[at + 1] != 'K' || start + kBlockOut > maxOut) {
      ok = false;
      break;
    }
    out.resize(start + kBlockOut);
    inflateReset(&z);
    if (start > previous) inflateSetDictionary(&z, out.data() + previous, uInt(start - previous));
    z.next_in = const_cast<Bytef*>(p + at + 2);
    z.avail_in = uInt(packed - 2);
    z.next_out = out.data() + start;
    z.avail_out = uInt(kBlockOut);
    const int result = inflate(&z, Z_SYNC_FLUSH);
    ok = (result == Z_STREAM_END || result == Z_OK) && z.avail_out > 0;
    out.resize(start + (kBlockOut - z.avail_out));
    previous = start;
    at += packed;
  }
  inflateEnd(&z);
  return ok;
}

}  // namespace

MaterialLists inlineMaterialReferences(const uint8_t* data, size_t size, size_t maxOut,
                                       std::vector<uint8_t>& out, std::string& why) {
  if (size < 16 || std::memcmp(data, "xof ", 4) != 0) return MaterialLists::Unchanged;
  const std::string format(reinterpret_cast<const char*>(data + 8), 4);
  const std::string floatBits(reinterpret_cast<const char*>(data + 12), 4);
  const bool binary = format == "bin " || format == "bzip";
  const bool compressed = format == "tzip" || format == "bzip";
  if ((!binary && format != "txt " && format != "tzip") || (floatBits != "0032" && floatBits != "0064"))
    return MaterialLists::Unchanged;

  // The body: after the header line of a text file, after the 16 header bytes
  // of a binary one, or all of a compressed file's unpacked data.
  std::vector<uint8_t> unpacked;
  const uint8_t* body = data + 16;
  size_t bodySize = size - 16;
  size_t headerSize = 16;
  if (compressed) {
    if (!inflateMszip(data + 16, size - 16, maxOut, unpacked)) return MaterialLists::Unchanged;
    body = unpacked.data();
    bodySize = unpacked.size();
  } else if (!binary) {
    while (headerSize < size && data[headerSize] != '\n' && data[headerSize] != '\r') ++headerSize;
    headerSize = std::min(headerSize + 1, size);
    body = data + headerSize;
    bodySize = size - headerSize;
  }

  Lexer lex{body, bodySize, binary, floatBits == "0064" ? 8u : 4u};
  Scan found;
  if (!scan(lex, found)) return MaterialLists::Unchanged;
  if (found.references.empty() && found.topLevel.empty()) return MaterialLists::Unchanged;

  struct Edit {
    Range at;
    const Range* copy;  // null: cut out
  };
  std::vector<Edit> edits;
  for (const Reference& ref : found.references) {
    const auto it = found.defined.find(ref.name);
    if (it == found.defined.end()) {
      why = ref.name.empty() ? "a material reference gives no name"
                             : "material reference \"" + ref.name + "\" names no material in the file";
      return MaterialLists::Refused;
    }
    edits.push_back({ref.at, &it->second});
  }
  for (const Range& r : found.topLevel) edits.push_back({r, nullptr});
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at.begin < b.at.begin; });

  out.clear();
  if (compressed) {
    out.assign(data, data + 8);
    const char* plain = binary ? "bin " : "txt ";
    out.insert(out.end(), plain, plain + 4);
    out.insert(out.end(), data + 12, data + 16);
    if (!binary) out.push_back('\n');  // assimp skips the rest of a text header line
  } else {
    out.assign(data, data + headerSize);
  }
  size_t at = 0;
  for (const Edit& e : edits) {
    if (e.at.begin < at) continue;  // inside a material already cut or copied
    out.insert(out.end(), body + at, body + e.at.begin);
    if (!binary) out.push_back(' ');  // keeps the words on either side apart
    if (e.copy) {
      if (e.copy->end - e.copy->begin > maxOut - std::min(maxOut, out.size())) {
        why = "the materials named by reference make the model too large";
        return MaterialLists::Refused;
      }
      out.insert(out.end(), body + e.copy->begin, body + e.copy->end);
      if (!binary) out.push_back(' ');
    }
    at = e.at.end;
  }
  out.insert(out.end(), body + at, body + bodySize);
  return MaterialLists::Rewritten;
}

}  // namespace platform::detail
