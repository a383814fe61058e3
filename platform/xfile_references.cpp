#include "platform/xfile_references.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string_view>

namespace platform::detail {

namespace {

uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

bool isDelimiter(uint8_t c) { return c == '{' || c == '}' || c == ';' || c == ','; }

// ---- tokens --------------------------------------------------------------------

enum class Kind { End, Bad, Word, Guid, Open, Close, Other };

struct Range {
  size_t begin = 0, end = 0;
  bool empty() const { return begin == end; }
};

struct Token {
  Kind kind = Kind::End;
  size_t begin = 0, end = 0;
  Range text;  // a Word's name or a Guid's value, within the body; empty for keywords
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
      t.text = {t.begin, at};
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
        t.kind = Kind::Word;
        if (!skipList(1)) return false;
        t.text = {t.begin + 6, at};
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
        t.text = {t.begin + 2, at};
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
      case 31:  // "template"
        t.kind = Kind::Word;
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

// Real files nest a handful of levels deep; this is far past any of them.
constexpr size_t kMaxDepth = 256;

struct Reference {
  Range at;
  Range name, guid;  // either may be empty
};

struct Scan {
  std::vector<Reference> references;  // in the material lists
  // Named materials, the first of each name; materials with a GUID, by it.
  std::map<std::string_view, Range> byName;
  std::map<std::string, Range> byGuid;
  std::vector<Range> topLevel;     // materials outside every object
  std::vector<Range> headerGuids;  // "<GUID>" in the header of an object, in file order
};

enum class Structure { Read, Unreadable, TooDeep };

struct Block {
  enum Type : uint8_t { Other, Material, MaterialList } type;
  bool bare;       // "{" with no header: a reference when it holds only words
  bool wordsOnly;
  size_t begin;    // where its header starts
  Range name;      // its header's name
  Range guid;      // its header's GUID, or the first GUID of a bare block
  Range firstWord; // of a bare block
};

struct Parser {
  Lexer lex;
  Scan out;

  std::string_view view(Range r) const {
    return std::string_view(reinterpret_cast<const char*>(lex.p + r.begin), r.end - r.begin);
  }

  // One spelling for a GUID in either form: lower-case hex in the text form's
  // groups, without the angle brackets.
  std::string guidKey(Range r) const {
    static const char* const hex = "0123456789abcdef";
    std::string key;
    if (lex.binary) {
      const uint8_t* g = lex.p + r.begin;
      // Data1, Data2 and Data3 are little-endian; Data4 is eight bytes in
      // order. -1 stands for a group's dash.
      const int order[] = {3, 2, 1, 0, -1, 5, 4, -1, 7, 6, -1, 8, 9, -1, 10, 11, 12, 13, 14, 15};
      for (int i : order) {
        if (i < 0) {
          key += '-';
        } else {
          key += hex[g[i] >> 4];
          key += hex[g[i] & 15];
        }
      }
      return key;
    }
    for (char c : view(r))
      if (c != '<' && c != '>') key += char(std::tolower(static_cast<unsigned char>(c)));
    return key;
  }

  Structure scan() {
    std::vector<Block> open;
    // The words since the last brace or separator: the header "Type [Name]
    // [<GUID>]" of the object that a following "{" opens.
    size_t headerWords = 0, headerBegin = 0;
    Range headerType, headerName, headerGuid, headerGuidToken;
    auto resetHeader = [&] {
      headerWords = 0;
      headerType = headerName = headerGuid = headerGuidToken = Range{};
    };
    for (;;) {
      const Token t = lex.next();
      switch (t.kind) {
        case Kind::End:
          return open.empty() ? Structure::Read : Structure::Unreadable;
        case Kind::Bad:
          return Structure::Unreadable;
        case Kind::Word:
        case Kind::Guid:
          if (!open.empty() && open.back().bare) {
            Block& b = open.back();
            if (t.kind == Kind::Word && b.firstWord.empty()) b.firstWord = t.text;
            if (t.kind == Kind::Guid && b.guid.empty()) b.guid = t.text;
          }
          if (headerWords == 0) headerBegin = t.begin;
          if (t.kind == Kind::Word && headerWords == 0) headerType = t.text;
          if (t.kind == Kind::Word && headerWords == 1) headerName = t.text;
          if (t.kind == Kind::Guid && headerWords > 0 && headerGuid.empty()) {
            headerGuid = t.text;
            headerGuidToken = {t.begin, t.end};
          }
          ++headerWords;
          break;
        case Kind::Other:
          if (!open.empty()) open.back().wordsOnly = false;
          resetHeader();
          break;
        case Kind::Open: {
          if (open.size() >= kMaxDepth) return Structure::TooDeep;
          if (!open.empty()) open.back().wordsOnly = false;
          const std::string_view type = view(headerType);
          Block b{type == "Material"           ? Block::Material
                  : type == "MeshMaterialList" ? Block::MaterialList
                                               : Block::Other,
                  headerWords == 0, true, headerWords ? headerBegin : t.begin, headerName, {}, {}};
          if (!headerGuid.empty()) {
            out.headerGuids.push_back(headerGuidToken);
            b.guid = headerGuid;
          }
          open.push_back(b);
          resetHeader();
          break;
        }
        case Kind::Close: {
          resetHeader();
          if (open.empty()) break;  // a stray brace, which assimp passes over too
          const Block b = open.back();
          open.pop_back();
          const Range r{b.begin, t.end};
          if (b.bare) {
            if (b.wordsOnly && !open.empty() && open.back().type == Block::MaterialList)
              out.references.push_back({r, b.firstWord, b.guid});
          } else if (b.type == Block::Material) {
            if (!b.name.empty()) out.byName.emplace(view(b.name), r);
            if (!b.guid.empty()) out.byGuid.emplace(guidKey(b.guid), r);
            if (open.empty()) out.topLevel.push_back(r);
          }
          break;
        }
      }
    }
  }
};

// ---- MSZIP ---------------------------------------------------------------------

// After the file's total size come blocks: the block's unpacked size, its
// packed size (counting the "CK" mark), "CK", and raw deflate data that may
// refer back into the previous block's output. The unpacked data is added
// to what out holds already; maxOut limits the data alone.
enum class Inflated { Whole, Corrupt, TooLarge };

Inflated inflateMszip(const uint8_t* p, size_t size, size_t maxOut, std::vector<uint8_t>& out) {
  constexpr size_t kBlockOut = 1u << 16;
  if (size < 4) return Inflated::Corrupt;
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return Inflated::Corrupt;
  Inflated result = Inflated::Whole;
  const size_t base = out.size();
  size_t at = 4, previous = base;
  while (result == Inflated::Whole && size - at >= 4) {
    const size_t packed = le16(p + at + 2);
    at += 4;
    const size_t start = out.size();
    if (packed < 2 || packed > size - at || p[at] != 'C' || p[at + 1] != 'K') {
      result = Inflated::Corrupt;
      break;
    }
    // One byte more than the room left shows a block that does not fit.
    const size_t room = std::min(kBlockOut, maxOut - std::min(maxOut, start - base) + 1);
    out.resize(start + room);
    inflateReset(&z);
    if (start > previous) inflateSetDictionary(&z, out.data() + previous, uInt(start - previous));
    z.next_in = const_cast<Bytef*>(p + at + 2);
    z.avail_in = uInt(packed - 2);
    z.next_out = out.data() + start;
    z.avail_out = uInt(room);
    const int status = inflate(&z, Z_SYNC_FLUSH);
    out.resize(start + (room - z.avail_out));
    if (out.size() - base > maxOut)
      result = Inflated::TooLarge;
    else if ((status != Z_STREAM_END && status != Z_OK) || z.avail_out == 0)
      result = Inflated::Corrupt;
    previous = start;
    at += packed;
  }
  inflateEnd(&z);
  return result;
}

// The float size as the .X reader takes it from the header: each of the four
// bytes less '0' as a decimal digit, so that no header it reads is passed
// over here.
unsigned headerFloatBits(const uint8_t* p) {
  unsigned bits = 0;
  for (int i = 0; i < 4; ++i) bits = bits * 10 + unsigned(int(static_cast<signed char>(p[i])) - '0');
  return bits;
}

}  // namespace

MaterialLists inlineMaterialReferences(const uint8_t* data, size_t size, size_t maxOut,
                                       std::vector<uint8_t>& out, std::string& why) {
  if (size < 16 || std::memcmp(data, "xof ", 4) != 0) return MaterialLists::Unchanged;
  const std::string format(reinterpret_cast<const char*>(data + 8), 4);
  const unsigned floatBits = headerFloatBits(data + 12);
  const bool binary = format == "bin " || format == "bzip";
  const bool compressed = format == "tzip" || format == "bzip";
  if ((!binary && format != "txt " && format != "tzip") || (floatBits != 32 && floatBits != 64))
    return MaterialLists::Unchanged;

  // The body: after the header line of a text file, after the 16 header bytes
  // of a binary one, or all of a compressed file's unpacked data, which
  // follows the header of its uncompressed form.
  std::vector<uint8_t> unpacked;
  const uint8_t* body = data + 16;
  size_t bodySize = size - 16;
  size_t headerSize = 16;
  if (compressed) {
    unpacked.assign(data, data + 8);
    const char* plain = binary ? "bin " : "txt ";
    unpacked.insert(unpacked.end(), plain, plain + 4);
    unpacked.insert(unpacked.end(), data + 12, data + 16);
    if (!binary) unpacked.push_back('\n');  // assimp skips the rest of a text header line
    headerSize = unpacked.size();
    switch (inflateMszip(data + 16, size - 16, maxOut, unpacked)) {
      case Inflated::Corrupt:
        why = "the compressed file cannot be unpacked";
        return MaterialLists::Refused;
      case Inflated::TooLarge:
        why = "the file unpacks to more than the loader takes";
        return MaterialLists::Refused;
      case Inflated::Whole:
        break;
    }
    body = unpacked.data() + headerSize;
    bodySize = unpacked.size() - headerSize;
  } else if (!binary) {
    while (headerSize < size && data[headerSize] != '\n' && data[headerSize] != '\r') ++headerSize;
    headerSize = std::min(headerSize + 1, size);
    body = data + headerSize;
    bodySize = size - headerSize;
  }

  Parser parser{Lexer{body, bodySize, binary, floatBits == 64 ? 8u : 4u}, {}};
  const Structure structure = parser.scan();
  if (structure == Structure::TooDeep) {
    why = "the file nests its objects more than " + std::to_string(kMaxDepth) + " deep";
    return MaterialLists::Refused;
  }
  const Scan& found = parser.out;
  if (structure == Structure::Unreadable ||
      (found.references.empty() && found.topLevel.empty() && found.headerGuids.empty())) {
    if (!compressed) return MaterialLists::Unchanged;
    // assimp is never left to unpack a file itself: it takes the data
    // unpacked here, within the limit.
    out.swap(unpacked);
    return MaterialLists::Rewritten;
  }

  struct Edit {
    Range at;
    const Range* copy;  // null: cut out
  };
  std::vector<Edit> edits;
  for (const Reference& ref : found.references) {
    const Range* target = nullptr;
    if (!ref.name.empty()) {
      const auto it = found.byName.find(parser.view(ref.name));
      if (it != found.byName.end()) target = &it->second;
    }
    if (!target && !ref.guid.empty()) {
      const auto it = found.byGuid.find(parser.guidKey(ref.guid));
      if (it != found.byGuid.end()) target = &it->second;
    }
    if (!target) {
      if (!ref.name.empty())
        why = "material reference \"" + std::string(parser.view(ref.name)) + "\" names no material in the file";
      else if (!ref.guid.empty())
        why = "material reference <" + parser.guidKey(ref.guid) + "> names no material in the file";
      else
        why = "a material reference gives no name";
      return MaterialLists::Refused;
    }
    edits.push_back({ref.at, target});
  }
  for (const Range& r : found.topLevel) edits.push_back({r, nullptr});
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at.begin < b.at.begin; });

  // Honest files name each material once or twice; copies past this are a
  // file built to multiply itself.
  const size_t cap = bodySize > maxOut / 4 ? maxOut : std::min(maxOut, 4 * bodySize + (size_t{64} << 10));
  bool tooLarge = false;
  // Copies body[begin, end) without the GUIDs of object headers, which the
  // .X reader does not take.
  auto emit = [&](size_t begin, size_t end) {
    auto guid = std::lower_bound(found.headerGuids.begin(), found.headerGuids.end(), begin,
                                 [](const Range& g, size_t at) { return g.begin < at; });
    while (begin < end && !tooLarge) {
      const size_t stop = guid != found.headerGuids.end() && guid->begin < end ? guid->begin : end;
      if (stop - begin > cap - std::min(cap, out.size())) {
        tooLarge = true;
        break;
      }
      out.insert(out.end(), body + begin, body + stop);
      if (stop == end) break;
      if (!binary) out.push_back(' ');
      begin = std::min(end, guid->end);
      ++guid;
    }
  };

  const uint8_t* header = compressed ? unpacked.data() : data;
  out.assign(header, header + headerSize);
  size_t at = 0;
  for (const Edit& e : edits) {
    if (e.at.begin < at) continue;  // inside a material already cut or copied
    emit(at, e.at.begin);
    if (!binary) out.push_back(' ');  // keeps the words on either side apart
    if (e.copy) {
      emit(e.copy->begin, e.copy->end);
      if (!binary) out.push_back(' ');
    }
    at = e.at.end;
  }
  emit(at, bodySize);
  if (tooLarge) {
    out.clear();
    why = "the materials named by reference make the model too large (more than four times the file)";
    return MaterialLists::Refused;
  }
  return MaterialLists::Rewritten;
}

}  // namespace platform::detail
