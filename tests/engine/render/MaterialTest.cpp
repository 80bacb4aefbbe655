/*
 * Pins down how shaders are registered and looked up by name, and how a Material keeps its own
 * values on top of the shader it points to. The shader table is shared by the tests of one
 * process, so a kind registered in one test is still there in the next, whichever runs first. The
 * material tests go from construction through property access, a change of shader and the render
 * queue to copying.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Shader.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

// A shader kind of the tests' own, made the way a game registers the ones its content needs.
const Shader& BandedShader() {
  // Can be called from several tests in any order, since registering an equal definition again
  // returns the first shader and adds none. The third value of a property is its default: a new
  // material of this kind reads 0.5 from _Height1.
  return Shader::Register({.name = "Test/Banded",
                           .properties = {{"_Color", ShaderPropertyType::Color, glm::vec4(1.0f)},
                                          {"_Color2", ShaderPropertyType::Color, glm::vec4(1.0f)},
                                          {"_Height1", ShaderPropertyType::Float, glm::vec4(0.5f)}},
                           .vertexFiles = {"Lit.vert"},
                           .fragmentFiles = {"Lighting.glsl", "Standard.frag"}});
}

TEST(Shader, EngineShadersAreFoundByTheNamesContentUsesAndNoGameShaderIsBuiltIn) {
  for (const char* name : {"Standard", "Unlit/Transparent", "Particles", "UI"}) {
    const Shader* shader = Shader::Find(name);
    ASSERT_NE(shader, nullptr) << name;
    EXPECT_EQ(shader->name(), name);
    EXPECT_TRUE(shader->builtIn()) << name;
    EXPECT_EQ(&Shader::At(shader->index()), shader) << name;
  }
  // These lookups hold only as long as no test in the same process registers either name.
  EXPECT_EQ(Shader::Find("Custom/Pen"), nullptr);
  EXPECT_EQ(Shader::Find("Custom/Pencil"), nullptr) << "the game registers its own shaders";
}

TEST(Shader, RegisteredKindIsFoundByNameAndRegisteringItAgainGivesTheSameShader) {
  const Shader& banded = BandedShader();
  EXPECT_EQ(Shader::Find("Test/Banded"), &banded);
  EXPECT_FALSE(banded.builtIn());
  EXPECT_EQ(&Shader::At(banded.index()), &banded);
  // Counted after the first registration, so the result does not depend on whether an earlier test
  // had already added the kind.
  const std::size_t count = Shader::count();
  EXPECT_EQ(&BandedShader(), &banded);
  EXPECT_EQ(Shader::count(), count);
  const Material material("Test/Banded");
  EXPECT_EQ(&material.shader(), &banded);
  EXPECT_EQ(material.GetFloat("_Height1"), 0.5f);
}

TEST(Shader, ADifferentDefinitionUnderATakenNameIsRefusedAndLogged) {
  const Shader& banded = BandedShader();
  // One kind registered at run time and one built in. For Standard the queue passed is the one it
  // already has, so there the clash comes from the files and the empty property list alone.
  const struct {
    const Shader& taken;
    int renderQueue;
  } cases[] = {{banded, kTransparentQueue}, {Shader::Standard(), kGeometryQueue}};
  for (const auto& c : cases) {
    // A new capture for each case, so that the check for exactly one line covers that case's
    // refusal and nothing before it.
    LogCapture log;
    const Shader* got = &Shader::Register({.name = std::string(c.taken.name()),
                                           .renderQueue = c.renderQueue,
                                           .properties = {},
                                           .vertexFiles = {"Unlit.vert"},
                                           .fragmentFiles = {"UnlitTransparent.frag"}});
    EXPECT_EQ(got, &c.taken);
    EXPECT_GT(got->properties().size(), 0u) << "the first definition stays";
    ASSERT_EQ(log.lines().size(), 1u) << c.taken.name();
    EXPECT_TRUE(log.Logged(c.taken.name()));
  }
}

TEST(Material, MainColourIsTheColorProperty) {
  Material material;
  // The call without a name and the one naming _Color must reach the same value, so one is written
  // and the other read, in both directions.
  material.SetColor({0.1f, 0.2f, 0.3f, 0.4f});
  EXPECT_EQ(material.GetColor("_Color"), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  material.SetColor("_Color", {1.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_EQ(material.color(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST(Material, CarriesEveryPropertyItsShaderDeclares) {
  Material core(BandedShader());
  for (const char* name : {"_Color", "_Color2", "_Height1"}) {
    EXPECT_TRUE(core.HasProperty(name)) << name;
  }
  core.SetFloat("_Height1", 1.5f);
  core.SetColor("_Color2", {0.0f, 0.0f, 1.0f, 1.0f});
  EXPECT_EQ(core.GetFloat("_Height1"), 1.5f);
  EXPECT_EQ(core.GetColor("_Color2"), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
  // A material made without a shader uses Standard, which does not declare the banded property.
  EXPECT_FALSE(Material().HasProperty("_Height1"));
}

TEST(Material, UndeclaredPropertiesReadBackButAreNotReportedAsTheShaders) {
  Material material;
  EXPECT_EQ(material.GetFloat("_Missing"), 0.0f);
  EXPECT_EQ(material.GetColor("_Missing"), glm::vec4(0.0f));
  material.SetFloat("_Missing", 2.0f);
  EXPECT_EQ(material.GetFloat("_Missing"), 2.0f);
  // HasProperty asks the shader's declarations, not the stored values, so a value that was set and
  // reads back still does not count.
  EXPECT_FALSE(material.HasProperty("_Missing"));
}

TEST(Material, ChangingTheShaderKeepsTheValuesBothShare) {
  Material material;
  material.SetColor({0.0f, 1.0f, 0.0f, 1.0f});
  material.SetFloat("_Glossiness", 0.8f);
  material.SetShader(*Shader::Find("Unlit/Transparent"));
  EXPECT_EQ(material.color(), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
  // The value is hidden, not dropped: the material still holds 0.8 while its shader does not
  // declare the name, and Standard shows it again below.
  EXPECT_FALSE(material.HasProperty("_Glossiness"));
  material.SetShader(Shader::Standard());
  EXPECT_EQ(material.GetFloat("_Glossiness"), 0.8f);
}

TEST(Material, UnknownShaderFallsBackToStandardAndSaysSo) {
  LogCapture log;
  const Material material("Legacy/Bumped");
  EXPECT_EQ(material.shader().name(), "Standard");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Logged("Legacy/Bumped"));
}

TEST(Material, QueueDecidesTransparencyAndAnOverrideCanBeUndone) {
  Material highlight("Unlit/Transparent");
  EXPECT_TRUE(highlight.transparent());
  Material material;
  EXPECT_FALSE(material.transparent());
  material.SetRenderQueue(kTransparentQueue);
  EXPECT_TRUE(material.transparent());
  // -1 removes the override, so the queue comes from the shader again.
  material.SetRenderQueue(-1);
  EXPECT_EQ(material.renderQueue(), kGeometryQueue);
}

TEST(Material, CopyIsAnIndependentInstance) {
  Material shared(BandedShader());
  shared.SetColor("_Color2", {1.0f, 0.0f, 0.0f, 1.0f});
  Material instance = shared;
  instance.SetColor("_Color2", {0.0f, 0.0f, 1.0f, 1.0f});
  EXPECT_EQ(shared.GetColor("_Color2"), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  // Property values are copied, but the shader is referred to by address and stays the same
  // object.
  EXPECT_EQ(&instance.shader(), &shared.shader());
}

}  // namespace
}  // namespace engine
