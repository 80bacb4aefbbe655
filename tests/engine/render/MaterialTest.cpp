#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Shader.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

TEST(Shader, BuiltInShadersAreFoundByTheNamesContentUses) {
  for (const char* name : {"Standard", "Custom/Pencil", "Unlit/Transparent", "Particles", "UI"}) {
    const Shader* shader = Shader::Find(name);
    ASSERT_NE(shader, nullptr) << name;
    EXPECT_EQ(shader->name(), name);
  }
  EXPECT_EQ(Shader::Find("Custom/Pen"), nullptr);
}

TEST(Material, MainColourIsTheColorProperty) {
  Material material;
  material.SetColor({0.1f, 0.2f, 0.3f, 0.4f});
  EXPECT_EQ(material.GetColor("_Color"), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  material.SetColor("_Color", {1.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_EQ(material.color(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST(Material, BandedCoreCarriesFourColoursAndThreeHeights) {
  Material core("Custom/Pencil");
  for (const char* name :
       {"_Color", "_Color2", "_Color3", "_Color4", "_Height1", "_Height2", "_Height3"}) {
    EXPECT_TRUE(core.HasProperty(name)) << name;
  }
  core.SetFloat("_Height2", 1.5f);
  core.SetColor("_Color3", {0.0f, 0.0f, 1.0f, 1.0f});
  EXPECT_EQ(core.GetFloat("_Height2"), 1.5f);
  EXPECT_EQ(core.GetColor("_Color3"), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
  EXPECT_FALSE(Material().HasProperty("_Height1"));
}

TEST(Material, UndeclaredPropertiesReadBackButAreNotReportedAsTheShaders) {
  Material material;
  EXPECT_EQ(material.GetFloat("_Missing"), 0.0f);
  EXPECT_EQ(material.GetColor("_Missing"), glm::vec4(0.0f));
  material.SetFloat("_Missing", 2.0f);
  EXPECT_EQ(material.GetFloat("_Missing"), 2.0f);
  EXPECT_FALSE(material.HasProperty("_Missing"));
}

TEST(Material, ChangingTheShaderKeepsTheValuesBothShare) {
  Material material;
  material.SetColor({0.0f, 1.0f, 0.0f, 1.0f});
  material.SetFloat("_Glossiness", 0.8f);
  material.SetShader(*Shader::Find("Unlit/Transparent"));
  EXPECT_EQ(material.color(), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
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
  material.SetRenderQueue(-1);
  EXPECT_EQ(material.renderQueue(), kGeometryQueue);
}

TEST(Material, CopyIsAnIndependentInstance) {
  Material shared("Custom/Pencil");
  shared.SetColor("_Color2", {1.0f, 0.0f, 0.0f, 1.0f});
  Material instance = shared;
  instance.SetColor("_Color2", {0.0f, 0.0f, 1.0f, 1.0f});
  EXPECT_EQ(shared.GetColor("_Color2"), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(instance.shader().name(), "Custom/Pencil");
}

}  // namespace
}  // namespace engine
