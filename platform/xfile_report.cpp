// The report a parse child sends back through its pipe: the model, or the
// reason its file failed. The loader reads it and checks every count and
// index before any of it becomes a mesh.
#include <algorithm>
#include <cstring>

#include "platform/xfile_model.h"

namespace platform::detail {

namespace {


constexpr uint32_t kMagic = 0x58514D56;        // "VMQX"
constexpr uint32_t kFailureMagic = 0x4C494146;  // "FAIL", then why
// Longest reason in bytes. failureReport cuts to it and failureReason refuses anything longer, so
// both ends have to agree on it.
constexpr size_t kMaxReason = 1000;

// Appends the value's bytes as they lie in memory, padding and byte order included. Writer and
// reader must therefore be built with the same type layouts.
template <typename T>
void put(std::vector<uint8_t>& buf, const T& value) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
  buf.insert(buf.end(), p, p + sizeof value);
}
void putBytes(std::vector<uint8_t>& buf, const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  buf.insert(buf.end(), p, p + size);
}

// A cursor over a report. `at` never passes buf.size(), so the subtraction in take cannot wrap. A
// take that fails copies nothing and leaves the cursor where it was.
struct Reader {
  const std::vector<uint8_t>& buf;
  size_t at = 0;
  bool take(void* dst, size_t size) {
    if (size > buf.size() - at) return false;
    // An empty vector may hand over a null pointer, which memcpy must not get even for zero bytes.
    if (size) std::memcpy(dst, buf.data() + at, size);
    at += size;
    return true;
  }
  template <typename T>
  bool get(T& value) {
    return take(&value, sizeof value);
  }
};

// The counts at the head of a report, once that much of it has come.
struct ReportHead {
  uint32_t fvf = 0, vertices = 0, faces = 0, materials = 0;
};

// Reads the five leading words and applies the limits. False can mean too few bytes so far, a
// wrong magic or a count out of range, and may leave head partly filled. Zero materials pass, zero
// faces do not.
bool readHead(Reader& r, ReportHead& head) {
  uint32_t magic = 0;
  return r.get(magic) && magic == kMagic && r.get(head.fvf) && r.get(head.vertices) && r.get(head.faces) &&
         r.get(head.materials) && head.vertices <= kMaxXVertices && head.faces <= kMaxXFaces && head.faces > 0 &&
         head.materials <= kMaxXMaterials;
}

// The bytes an honest report of these counts takes at least.
size_t reportBytes(const ReportHead& head) {
  // Six words are the two magics, the fvf and the three counts. A face takes 16 bytes: three
  // indices and one attribute. A material's extra 4 are its name length; the name itself comes on
  // top, hence a minimum.
  return 6 * sizeof(uint32_t) + size_t{head.vertices} * sizeof(MeshVertex) +
         size_t{head.faces} * 4 * sizeof(uint32_t) + size_t{head.materials} * (sizeof(Material) + 4);
}

}  // namespace

// The field order here is the format: readModelReport takes the same fields in the same order. The
// face count is the number of attributes, so indices must hold exactly three per face or
// everything after them is read out of place.
std::vector<uint8_t> modelReport(const LoadedModel& model) {
  std::vector<uint8_t> buf;
  put(buf, kMagic);
  put(buf, model.mesh.fvf);
  put(buf, static_cast<uint32_t>(model.mesh.vertices.size()));
  put(buf, static_cast<uint32_t>(model.mesh.attributes.size()));
  put(buf, static_cast<uint32_t>(model.materials.size()));
  putBytes(buf, model.mesh.vertices.data(), model.mesh.vertices.size() * sizeof(MeshVertex));
  putBytes(buf, model.mesh.indices.data(), model.mesh.indices.size() * sizeof(uint32_t));
  putBytes(buf, model.mesh.attributes.data(), model.mesh.attributes.size() * sizeof(uint32_t));
  for (const XMaterial& m : model.materials) {
    put(buf, m.material);
    put(buf, static_cast<uint32_t>(m.textureFilename.size()));
    putBytes(buf, m.textureFilename.data(), m.textureFilename.size());
  }
  put(buf, kMagic);
  return buf;
}

std::vector<uint8_t> failureReport(const std::string& why) {
  std::vector<uint8_t> buf;
  put(buf, kFailureMagic);
  putBytes(buf, why.data(), std::min(why.size(), kMaxReason));
  return buf;
}

// A report too short for a magic leaves it 0 and so counts as no failure report. An empty reason
// is still a failure: four bytes give true and an empty why.
bool failureReason(const std::vector<uint8_t>& report, std::string& why) {
  uint32_t magic = 0;
  if (report.size() >= sizeof magic) std::memcpy(&magic, report.data(), sizeof magic);
  if (magic != kFailureMagic || report.size() > sizeof magic + kMaxReason) return false;
  why.assign(report.begin() + sizeof magic, report.end());
  return true;
}

// On false, out may already be partly filled, so its contents count only after true.
bool readModelReport(const std::vector<uint8_t>& buf, LoadedModel& out) {
  Reader r{buf};
  ReportHead head;
  if (!readHead(r, head)) return false;
  const uint32_t vertexCount = head.vertices, faceCount = head.faces, materialCount = head.materials;
  out.mesh.fvf = head.fvf;
  out.mesh.vertices.resize(vertexCount);
  out.mesh.indices.resize(size_t{faceCount} * 3);
  out.mesh.attributes.resize(faceCount);
  if (!r.take(out.mesh.vertices.data(), vertexCount * sizeof(MeshVertex)) ||
      !r.take(out.mesh.indices.data(), out.mesh.indices.size() * sizeof(uint32_t)) ||
      !r.take(out.mesh.attributes.data(), faceCount * sizeof(uint32_t)))
    return false;
  for (uint32_t i : out.mesh.indices)
    if (i >= vertexCount) return false;
  // Attributes index the materials: with two materials 0 and 1 pass and 2 fails. Without materials
  // only 0 is accepted.
  for (uint32_t a : out.mesh.attributes)
    if (materialCount > 0 ? a >= materialCount : a != 0) return false;
  out.materials.resize(materialCount);
  for (XMaterial& m : out.materials) {
    uint32_t length = 0;
    // The length is held against the bytes left before the resize, so a false length cannot ask
    // for more memory than the report has.
    if (!r.get(m.material) || !r.get(length) || length > buf.size() - r.at) return false;
    m.textureFilename.resize(length);
    if (!r.take(&m.textureFilename[0], length)) return false;
  }
  uint32_t magic = 0;
  // The closing magic must be the last four bytes; a cut-off report and one with bytes left over
  // both fail.
  return r.get(magic) && magic == kMagic && r.at == buf.size();
}

// Works on a report still arriving: 0 until the first 20 bytes are there and valid, then the least
// size the whole can have.
size_t announcedReportBytes(const std::vector<uint8_t>& report) {
  Reader r{report};
  ReportHead head;
  return readHead(r, head) ? reportBytes(head) : 0;
}

size_t reportBudgetCost(const std::vector<uint8_t>& report) {
  Reader r{report};
  ReportHead head;
  if (!readHead(r, head)) return report.size();
  // Optimised, the model has one subset per material that has faces.
  const size_t subsets = std::max<size_t>(1, std::min(head.materials, head.faces));
  const size_t geometry = size_t{head.vertices} * sizeof(MeshVertex) + size_t{head.faces} * 4 * sizeof(uint32_t) +
                          subsets * sizeof(AttributeRange);
  // Long texture names can make the report itself the larger of the two.
  return std::max(2 * geometry, report.size());
}

}  // namespace platform::detail
