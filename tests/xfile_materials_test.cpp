// Materials that a mesh's material list names by reference ("{ Name }"),
// in the four forms of a .X file: text, binary, and both compressed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/d3dx.h"
#include "platform/xfile_references.h"
#include "render/mesh.h"
#include "tests/support/paths.h"
#include "tests/support/xfile_loads.h"
#include "tools/testdata/bad_xfiles.h"
#include "tools/testdata/models.h"
#include "tools/testdata/xfile.h"

using namespace platform;

namespace {

// The values index kFormNames, so the two must keep the same order.
enum class Form { Text, Binary, CompressedText, CompressedBinary };
constexpr Form kForms[] = {Form::Text, Form::Binary, Form::CompressedText, Form::CompressedBinary};
const char* const kFormNames[] = {"text", "binary", "compressed text", "compressed binary"};

// Every form is derived from the same text, so a difference between the loaded models comes from
// the form and not from the content. The compressed binary form is converted first and packed
// afterwards.
std::vector<uint8_t> inForm(const std::string& text, Form form) {
  const std::vector<uint8_t> plain(text.begin(), text.end());
  switch (form) {
    case Form::Text:
      return plain;
    case Form::Binary:
      return testdata::textXToBinary(text);
    case Form::CompressedText:
      return testdata::compressX(plain);
    case Form::CompressedBinary:
      return testdata::compressX(testdata::textXToBinary(text));
  }
  return {};
}

using Loaded = testsupport::LoadedX;

// ---- hand-made files ---------------------------------------------------------
// A material's specular power is its id, so that the record's materials read
// as a list of ids. Face n of the file lies at x = n.

std::string material(const std::string& name, int id) {
  // Multiples of an eighth are exact in binary floating point, so a test can compare the loaded
  // colour with equality: id 7 is written as 0.875000 and read back as 0.875.
  const std::string c = std::to_string(0.125 * id);
  return "Material " + name + " { " + c + ";0.5;0.25;1.0;; " + std::to_string(id) + ".0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }\n";
}

std::string textured(const std::string& name, int id, const std::string& texture) {
  std::string m = material(name, id);
  // The last closing brace is the material's own, so the texture entry lands inside the material,
  // after its colours. The search runs before the texture name is inserted, so braces in that name
  // cannot mislead it.
  m.insert(m.rfind('}'), "TextureFilename { \"" + texture + "\"; } ");
  return m;
}

// A mesh of one triangle per entry of faceMaterials, from face firstFace on,
// with the material list entries (inline materials or references) given.
std::string mesh(int firstFace, const std::vector<int>& faceMaterials, const std::vector<std::string>& list) {
  // Faces share no vertices: each has three of its own, all at the same x. That lets
  // faceMaterials() recognise a face by any of its corners. With firstFace 1 and two entries, the
  // six vertices lie at x = 1 and x = 2.
  const size_t n = faceMaterials.size();
  std::string s = "Mesh {\n " + std::to_string(3 * n) + ";\n";
  for (size_t f = 0; f < n; ++f) {
    const std::string x = std::to_string(firstFace + int(f)) + ".0";
    s += " " + x + ";0.0;0.0;, " + x + ";1.0;0.0;, " + x + ";0.0;1.0;" + (f + 1 < n ? ",\n" : ";\n");
  }
  s += " " + std::to_string(n) + ";\n";
  for (size_t f = 0; f < n; ++f) {
    const std::string a = std::to_string(3 * f);
    s += " 3;" + a + "," + std::to_string(3 * f + 1) + "," + std::to_string(3 * f + 2) + ";" + (f + 1 < n ? ",\n" : ";\n");
  }
  // The order is fixed by the format: the number of materials, the number of face indices, the
  // indices, then the materials themselves. The indices count within this list, not within the
  // whole file.
  s += " MeshMaterialList {\n  " + std::to_string(list.size()) + ";\n  " + std::to_string(n) + ";\n  ";
  for (size_t f = 0; f < n; ++f) s += std::to_string(faceMaterials[f]) + (f + 1 < n ? "," : ";;\n");
  for (const std::string& entry : list) s += "  " + entry + "\n";
  return s + " }\n}\n";
}

std::string frame(const std::string& name, const std::string& body) { return "Frame " + name + " {\n" + body + "}\n"; }

// Declares a text file with 32-bit floats; the other forms are made from text that begins with it.
const std::string kHeader = "xof 0303txt 0032\n";

// The record material of each face, by face number.
std::vector<uint32_t> faceMaterials(const Mesh& m) {
  // A face that is not found keeps the value ~0u, which matches no expected material, so a lost
  // face shows up in the comparison.
  std::vector<uint32_t> out(m.attributes.size(), ~0u);
  for (size_t f = 0; f < m.attributes.size(); ++f) {
    // The face number is read from the x of the triangle's first vertex and not from its place in
    // the mesh, so the result does not depend on the order in which the loader stores triangles.
    // Rounding absorbs small errors in the coordinate.
    const size_t at = size_t(std::lround(m.vertices[m.indices[f * 3]].x));
    if (at < out.size()) out[at] = m.attributes[f];
  }
  return out;
}

// The two lists count differently: materials holds ids, while faces holds positions in that list.
// With materials {2, 1} and faces {0, 1}, face 0 has the material with id 2 and face 1 the one
// with id 1.
struct Case {
  const char* what;
  std::string file;
  std::vector<int> materials;  // the record's material ids, in order
  std::vector<uint32_t> faces;  // the record material of each face
};

void expectLoadsInEveryForm(const Case& c) {
  for (Form form : kForms) {
    SCOPED_TRACE(std::string(c.what) + ", " + kFormNames[int(form)]);
    Loaded model(inForm(c.file, form));
    ASSERT_TRUE(model.ok) << model.error;
    std::vector<int> ids;
    // The power field carries the id that material() wrote, so the order of the record's materials
    // can be compared as plain integers.
    for (const XMaterial& m : model.materials) ids.push_back(int(m.material.power));
    EXPECT_EQ(ids, c.materials);
    EXPECT_EQ(faceMaterials(*model.mesh), c.faces);
  }
}

TEST(XFileMaterialReferences, ResolveByNameInEveryForm) {
  const std::string g1 = material("G1", 1), g2 = material("G2", 2);
  // The record joins the lists of the meshes in file order, without merging repeats. In the shared
  // case, list A holds Red and list B holds Blue and Red, which gives ids 1, 2, 1. Mesh B's
  // indices 1 and 0 then move up by the one material before them, to 2 and 1. A top-level material
  // enters the record only through a reference to it.
  const Case cases[] = {
      {"references out of order", kHeader + g1 + g2 + frame("F", mesh(0, {0, 1}, {"{ G2 }", "{ G1 }"})),
       {2, 1}, {0, 1}},
      {"one material shared by two meshes",
       kHeader + material("Red", 1) + frame("A", mesh(0, {0}, {"{ Red }"})) +
           frame("B", mesh(1, {1, 0}, {material("Blue", 2), "{ Red }"})),
       {1, 2, 1}, {0, 2, 1}},
      {"a top-level material that no list names",
       kHeader + material("Unused", 9) + material("Red", 1) + frame("A", mesh(0, {0}, {"{ Red }"})) +
           frame("B", mesh(1, {0}, {material("", 3)})),
       {1, 3}, {0, 1}},
      {"top-level materials in a file without references",
       kHeader + g1 + frame("A", mesh(0, {0, 1}, {material("", 3), material("", 4)})), {3, 4}, {0, 1}},
      {"inline materials and references mixed",
       kHeader + material("Red", 1) + material("Green", 2) +
           frame("F", mesh(0, {3, 1, 0, 2}, {material("Blue", 3), "{ Green }", material("", 4), "{ Red }"})),
       {3, 2, 4, 1}, {3, 1, 0, 2}},
      {"a reference to a material of an earlier mesh's list",
       kHeader + frame("A", mesh(0, {0}, {material("Shared", 5)})) + frame("B", mesh(1, {0}, {"{ Shared }"})),
       {5, 5}, {0, 1}},
      {"the same name used twice in one list", kHeader + g1 + g2 + frame("F", mesh(0, {1, 0}, {"{ G1 }", "{ G1 }"})),
       {1, 1}, {1, 0}},
      {"a template of the material type before the materials",
       kHeader +
           "template Material { <3D82AB4D-62DA-11CF-AB39-0020AF71E433> ColorRGBA faceColor; FLOAT power; "
           "ColorRGB specularColor; ColorRGB emissiveColor; [...] }\n" +
           g2 + g1 + frame("F", mesh(0, {0, 1}, {"{ G1 }", "{ G2 }"})),
       {1, 2}, {0, 1}},
  };
  for (const Case& c : cases) expectLoadsInEveryForm(c);
}

TEST(XFileMaterialReferences, CarryTheNamedMaterialWhole) {
  // The texture name contains braces and a semicolon, so a copy that ended at the first such
  // character, without regard for the quotes, would cut the name or the material short.
  const std::string file = kHeader + textured("Plate", 7, "Xfile/plate{1};.bmp") +
                           frame("F", mesh(0, {0}, {"{ Plate }"}));
  for (Form form : kForms) {
    SCOPED_TRACE(kFormNames[int(form)]);
    Loaded model(inForm(file, form));
    ASSERT_TRUE(model.ok) << model.error;
    ASSERT_EQ(model.materials.size(), 1u);
    const Material& m = model.materials[0].material;
    EXPECT_EQ(m.diffuse.r, 0.875f);
    EXPECT_EQ(m.diffuse.g, 0.5f);
    EXPECT_EQ(m.diffuse.b, 0.25f);
    EXPECT_EQ(m.power, 7.0f);
    EXPECT_EQ(model.materials[0].textureFilename, "Xfile/plate{1};.bmp");
  }
}

// The load fails as a whole even when only one of several references is unknown; in the third case
// "Red" resolves and "Blue" still stops it. The expected names include the quotes that the message
// puts around them.
TEST(XFileMaterialReferences, ANameNoMaterialHasFailsTheLoad) {
  const struct {
    const char* what;
    std::string file;
    std::string name;
  } cases[] = {
      {"an unknown name", kHeader + material("Red", 1) + frame("F", mesh(0, {0}, {"{ Nope }"})), "\"Nope\""},
      {"names are case-sensitive", kHeader + material("Red", 1) + frame("F", mesh(0, {0}, {"{ red }"})), "\"red\""},
      {"a known name beside an unknown one",
       kHeader + material("Red", 1) + frame("F", mesh(0, {0, 1}, {"{ Red }", "{ Blue }"})), "\"Blue\""},
  };
  for (const auto& c : cases) {
    for (Form form : kForms) {
      SCOPED_TRACE(std::string(c.what) + ", " + kFormNames[int(form)]);
      const std::vector<uint8_t> bytes = inForm(c.file, form);
      // A refused file must not touch the caller's outputs, so both are given recognisable
      // contents beforehand.
      Mesh sentinel;
      Mesh* mesh = &sentinel;
      std::vector<XMaterial> materials(1);
      std::string error;
      EXPECT_FALSE(loadMeshFromXMemory(bytes.data(), bytes.size(), &mesh, &materials, &error));
      EXPECT_EQ(mesh, &sentinel);
      EXPECT_EQ(materials.size(), 1u);
      EXPECT_NE(error.find("material reference " + c.name), std::string::npos) << error;
    }
  }
}

TEST(XFileMaterialReferences, TheGameSaysWhichModelItLeavesEmptyAndWhy) {
  const std::string path = testsupport::makeTempDir("xref") + "/unknown.x";
  std::ofstream(path, std::ios::binary) << kHeader + material("Red", 1) + frame("F", mesh(0, {0}, {"{ Nope }"}));
  MeshRecord record;
  testing::internal::CaptureStderr();
  EXPECT_EQ(loadMesh(record, path.c_str()), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(record.mesh, nullptr);
  // The record stays empty after the failure, with no mesh and no count of materials left from the
  // file.
  EXPECT_EQ(record.numMaterials, 0u);
  EXPECT_EQ(said, path + ": not loaded: material reference \"Nope\" names no material in the file\n");
}

TEST(XFileMaterialReferences, CommentsAndStringsInTextAreNotTakenForReferences) {
  // G6 to G9 name no material in the file, so taking any of those braces for a reference would
  // fail the load. They stand in both comment styles, after a real reference and inside a quoted
  // name.
  const std::string file = kHeader + "// { G9 } in a comment\n# and { G8 } here\n" + material("G1", 1) +
                           textured("G2", 2, "a { G7 } b.bmp") +
                           frame("F", mesh(0, {0, 1}, {"{ G2 }  // { G6 }", "{ G1 }"}));
  // Only the text form is tried, since comments exist only in text.
  Loaded model(inForm(file, Form::Text));
  ASSERT_TRUE(model.ok) << model.error;
  ASSERT_EQ(model.materials.size(), 2u);
  EXPECT_EQ(model.materials[0].material.power, 2.0f);
  EXPECT_EQ(model.materials[0].textureFilename, "a { G7 } b.bmp");
  EXPECT_EQ(model.materials[1].material.power, 1.0f);
}

// The ship 1 stand-in with its materials written inline, and at the top of
// the file in the other order, named by reference.
TEST(XFileMaterialReferences, InlineAndReferencedMaterialsGiveTheSameRecord) {
  const testdata::MeshBuilder ship = testdata::modelFor("Xfile/ziki1.X");
  // With several materials, one taken from the wrong place changes the record; a ship with a
  // single material would prove little about order.
  ASSERT_GT(ship.materials.size(), 4u);
  const std::string inlineText = testdata::encodeTextX(ship, "ziki1");
  const std::string referenced = testdata::encodeTextX(ship, "ziki1", true);
  // Makes sure the second text really uses references; without this, two inline files could be
  // compared and the test would still pass.
  ASSERT_NE(referenced.find("{ ziki1_material0 }"), std::string::npos);
  for (Form form : kForms) {
    SCOPED_TRACE(kFormNames[int(form)]);
    Loaded a(inForm(inlineText, form)), b(inForm(referenced, form));
    ASSERT_TRUE(a.ok) << a.error;
    ASSERT_TRUE(b.ok) << b.error;
    EXPECT_EQ(a.mesh->fvf, b.mesh->fvf);
    ASSERT_EQ(a.mesh->vertices.size(), b.mesh->vertices.size());
    // Vertices are compared as raw bytes, after the assertion that both arrays have the same
    // length.
    EXPECT_EQ(std::memcmp(a.mesh->vertices.data(), b.mesh->vertices.data(),
                          a.mesh->vertices.size() * sizeof(MeshVertex)),
              0);
    EXPECT_EQ(a.mesh->indices, b.mesh->indices);
    EXPECT_EQ(a.mesh->attributes, b.mesh->attributes);
    ASSERT_EQ(a.materials.size(), ship.materials.size());
    ASSERT_EQ(b.materials.size(), a.materials.size());
    for (size_t i = 0; i < a.materials.size(); ++i) {
      EXPECT_EQ(std::memcmp(&a.materials[i].material, &b.materials[i].material, sizeof(Material)), 0) << i;
      EXPECT_EQ(a.materials[i].textureFilename, b.materials[i].textureFilename) << i;
    }
  }
}

// The rewriting runs in the parser's child process, where a fault would
// only fail the load; here it runs in the test, under the sanitizers.
TEST(XFileMaterialReferences, CutCopiesAreReadWithinTheirBounds) {
  const std::string file = kHeader + textured("G1", 1, "t.bmp") + material("G2", 2) +
                           frame("F", mesh(0, {0, 1}, {"{ G2 }", "{ G1 }"}));
  for (Form form : kForms) {
    SCOPED_TRACE(kFormNames[int(form)]);
    const std::vector<uint8_t> bytes = inForm(file, form);
    // Every length from zero to the whole file is tried, so the input ends inside each header,
    // name, string and number in turn, and in the compressed forms inside the packed data.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
      // Each cut is copied into a vector of its own size. Passing a shorter length over the full
      // buffer would leave valid memory behind the cut, and the address sanitizer could not notice
      // a read past the end.
      const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + cut);
      std::vector<uint8_t> out;
      std::string why;
      // The result for a shortened file is left open, as some cuts may still be readable; only the
      // complete file has to be rewritten.
      const detail::MaterialLists result =
          detail::inlineMaterialReferences(part.data(), part.size(), 1u << 20, out, why);
      if (cut == bytes.size()) {
        EXPECT_EQ(result, detail::MaterialLists::Rewritten);
      }
    }
  }
}

TEST(XFileMaterialReferences, CopiesBeyondTheSizeLimitFailTheLoad) {
  // Two hundred copies of a material with a 4,000-character texture name need over 800,000 bytes,
  // eight times the limit of 100,000 passed below. The function is called directly so that the
  // test can choose that limit.
  std::vector<std::string> list(200, "{ Big }");
  std::vector<int> faces(200, 0);
  const std::string file = kHeader + textured("Big", 1, std::string(4000, 'a') + ".bmp") +
                           frame("F", mesh(0, faces, list));
  std::vector<uint8_t> out;
  std::string why;
  const std::vector<uint8_t> bytes(file.begin(), file.end());
  EXPECT_EQ(detail::inlineMaterialReferences(bytes.data(), bytes.size(), 100000, out, why),
            detail::MaterialLists::Refused);
  EXPECT_NE(why.find("too large"), std::string::npos) << why;
}


// ---- GUIDs ---------------------------------------------------------------------
// A reference may name its material by GUID alone, and any object header may
// carry one ("Material Red <GUID> {"), which the .X reader does not take.

const std::string kRedGuid = "<4B8C6F10-2A3D-4E5F-8091-A2B3C4D5E6F7>";
// Both constants include the angle brackets, so they can be placed as they are after a name or
// inside a reference.
const std::string kBlueGuid = "<0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9>";

TEST(XFileMaterialGuids, ReferencesResolveByGuidAndHeaderGuidsLoad) {
  // material() writes its name argument straight before the opening brace, so adding the GUID to
  // the name gives a header that carries both.
  const std::string red = material("Red " + kRedGuid, 1), blue = material("Blue " + kBlueGuid, 2);
  std::string lowerRed = kRedGuid;
  // std::tolower is defined only for values that fit an unsigned char, hence the cast before the
  // call.
  for (char& c : lowerRed) c = char(std::tolower(static_cast<unsigned char>(c)));
  // When a reference gives both a name and a GUID, the GUID is enough: "Crimson" exists nowhere,
  // yet Red's GUID leads to id 1. In the case with GUIDs in the headers, substr(5) drops "Mesh "
  // from the generated text, so that a header with a name and a GUID can stand before the brace.
  const Case cases[] = {
      {"a GUID alone", kHeader + red + blue + frame("F", mesh(0, {0, 1}, {"{ " + kBlueGuid + " }", "{ " + kRedGuid + " }"})),
       {2, 1}, {0, 1}},
      {"a GUID in the other case", kHeader + red + frame("F", mesh(0, {0}, {"{ " + lowerRed + " }"})), {1}, {0}},
      {"a name and a GUID", kHeader + red + blue + frame("F", mesh(0, {0}, {"{ Blue " + kBlueGuid + " }"})), {2}, {0}},
      {"a name no material has, with a GUID one has",
       kHeader + red + frame("F", mesh(0, {0}, {"{ Crimson " + kRedGuid + " }"})), {1}, {0}},
      {"GUIDs in the headers of inline materials, frames and meshes",
       kHeader + "Frame F " + kBlueGuid + " {\nMesh M " + kRedGuid + " " +
           mesh(0, {1, 0}, {material("A " + kRedGuid, 3), material("B " + kBlueGuid, 4)}).substr(5) + "}\n",
       {3, 4}, {1, 0}},
      {"a material with a GUID and no name", kHeader + material(kRedGuid, 5) + frame("F", mesh(0, {0}, {"{ " + kRedGuid + " }"})),
       {5}, {0}},
  };
  for (const Case& c : cases) expectLoadsInEveryForm(c);
}

TEST(XFileMaterialGuids, AGuidNoMaterialHasFailsTheLoad) {
  const std::string file = kHeader + material("Red " + kRedGuid, 1) + frame("F", mesh(0, {0}, {"{ " + kBlueGuid + " }"}));
  for (Form form : kForms) {
    SCOPED_TRACE(kFormNames[int(form)]);
    Loaded model(inForm(file, form));
    EXPECT_FALSE(model.ok);
    // The message gives the GUID in lower case although the file writes it in upper case, so the
    // expected text does not repeat kBlueGuid.
    EXPECT_EQ(model.error, "material reference <0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9> names no material in the file");
  }
}

// ---- what the rewrite may cost -------------------------------------------------

TEST(XFileMaterialReferences, CopiesPastFourTimesTheFileFailTheLoad) {
  // 1,000 references to a material whose texture name is 2,000 characters:
  // inlined, about 2 MB from a file of 8 KB.
  const std::vector<uint8_t> file = testdata::bad::multipliedReferences(1000, 2000);
  // The names alone need 1,000 times 2,000 characters, while four times a file of 8 KB is only 32
  // KB.
  Loaded model(file);
  EXPECT_FALSE(model.ok);
  EXPECT_EQ(model.error, "the materials named by reference make the model too large (more than four times the file)");
}

TEST(XFileMaterialReferences, HonestFilesWhoseMaterialsAreMostOfThemStayUnderTheCap) {
  // Thirty materials with long texture names, each named by both meshes: the
  // copies come to about twice the file.
  std::string top;
  std::vector<int> faces;
  std::vector<std::string> list;
  for (int i = 0; i < 30; ++i) {
    const std::string name = "Long" + std::to_string(i);
    // The names take about 90,000 characters once at the top and about 180,000 when both meshes
    // have their copies, which stays below four times the file.
    top += textured(name, i, std::string(3000, char('a' + i % 26)) + ".bmp");
    list.push_back("{ " + name + " }");
    faces.push_back(i);
  }
  // The second mesh starts at face 30, so its faces do not lie on those of the first.
  const std::string file = kHeader + top + frame("A", mesh(0, faces, list)) + frame("B", mesh(30, faces, list));
  for (Form form : kForms) {
    SCOPED_TRACE(kFormNames[int(form)]);
    Loaded model(inForm(file, form));
    ASSERT_TRUE(model.ok) << model.error;
    // Thirty materials from each of the two lists: copies of the same material are kept apart in
    // the record.
    EXPECT_EQ(model.materials.size(), 60u);
  }
}

TEST(XFileNesting, FilesNestedPastTheLimitFailWithTheirReason) {
  auto nested = [](int frames) {
    std::string s = kHeader;
    for (int i = 0; i < frames; ++i) s += "Frame F" + std::to_string(i) + " {\n";
    // The mesh sits inside the innermost frame, and the loop after it closes as many frames as
    // were opened, so the file is well formed and only its depth can be refused.
    s += mesh(0, {0}, {material("", 1)});
    for (int i = 0; i < frames; ++i) s += "}\n";
    return s;
  };
  // The mesh, its list and its material are three levels more.
  for (Form form : kForms) {
    SCOPED_TRACE(kFormNames[int(form)]);
    // 200 frames and the three inner levels make 203, within the limit of 256; 254 frames make
    // 257, one level too many.
    Loaded deep(inForm(nested(200), form));
    EXPECT_TRUE(deep.ok) << deep.error;
    Loaded tooDeep(inForm(nested(254), form));
    EXPECT_FALSE(tooDeep.ok);
    EXPECT_EQ(tooDeep.error, "the file nests its objects more than 256 deep");
  }
  // 16 MB of opening braces, 27 KB on disk.
  Loaded braces(testdata::bad::openBraces(16u << 20));
  EXPECT_FALSE(braces.ok);
  EXPECT_EQ(braces.error, "the file nests its objects more than 256 deep");
}

}  // namespace
