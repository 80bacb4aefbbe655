/*
 * Turns sRGB colours into linear light and from there into what a player with a deficiency sees, a
 * contrast ratio or a perceptual difference. Simulate returns sRGB again, so its result can be fed
 * straight to Distance or Contrast. The functions keep no state beyond constant tables.
 */
#include "content-tools/ColourVision.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace {

float ToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float ToSrgb(float c) {
  // Simulate can leave the range: pure red under the first matrix gives a blue of -0.003882, which
  // becomes 0 here.
  c = std::fmin(std::fmax(c, 0.0f), 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

glm::vec3 Linear(glm::vec3 c) {
  return {ToLinear(c.x), ToLinear(c.y), ToLinear(c.z)};
}

float LabF(float t) {
  constexpr float kDelta = 6.0f / 29.0f;
  // The straight line meets the cube root at 6/29, so there is no jump. For black it gives 4/29,
  // which Lab turns into a lightness of 116 * 4/29 - 16 = 0.
  return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3.0f * kDelta * kDelta) + 4.0f / 29.0f;
}

glm::vec3 Lab(glm::vec3 srgb) {
  glm::vec3 l = Linear(srgb);
  // Linear sRGB to XYZ (D65), each divided by the white point.
  float x = (0.4124f * l.x + 0.3576f * l.y + 0.1805f * l.z) / 0.95047f;
  float y = 0.2126f * l.x + 0.7152f * l.y + 0.0722f * l.z;
  float z = (0.0193f * l.x + 0.1192f * l.y + 0.9505f * l.z) / 1.08883f;
  float fx = LabF(x), fy = LabF(y), fz = LabF(z);
  return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

}  // namespace

glm::vec3 ColourVision::Simulate(ColourDeficiency deficiency, glm::vec3 colour) {
  // Machado, Oliveira and Fernandes (2009), severity 1, acting on linear RGB; glm is column-major,
  // so the rows of the published matrices are written as columns here and the product transposed.
  static const glm::mat3 kRows[] = {
      {0.152286f, 1.052583f, -0.204868f,  //
       0.114503f, 0.786281f, 0.099216f,   //
       -0.003882f, -0.048116f, 1.051998f},
      {0.367322f, 0.860646f, -0.227968f,  //
       0.280085f, 0.672501f, 0.047413f,   //
       -0.011820f, 0.042940f, 0.968881f},
      {1.255528f, -0.076749f, -0.178779f,  //
       -0.078411f, 0.930809f, 0.147602f,   //
       0.004733f, 0.691367f, 0.303900f},
  };
  // The enum value is the index, so kRows must stay in the order of ColourDeficiency.
  glm::vec3 l = glm::transpose(kRows[static_cast<int>(deficiency)]) * Linear(colour);
  return {ToSrgb(l.x), ToSrgb(l.y), ToSrgb(l.z)};
}

const char* ColourVision::Name(ColourDeficiency deficiency) {
  // In the order of ColourDeficiency, as kRows is.
  static constexpr const char* kNames[] = {"protanopia", "deuteranopia", "tritanopia"};
  return kNames[static_cast<int>(deficiency)];
}

float ColourVision::Contrast(glm::vec3 a, glm::vec3 b) {
  const auto luminance = [](glm::vec3 c) {
    glm::vec3 l = Linear(c);
    return 0.2126f * l.x + 0.7152f * l.y + 0.0722f * l.z;
  };
  float la = luminance(a), lb = luminance(b);
  // The lighter colour goes on top, so the order of the arguments does not matter.
  return (std::fmax(la, lb) + 0.05f) / (std::fmin(la, lb) + 0.05f);
}

float ColourVision::Distance(glm::vec3 a, glm::vec3 b) {
  return glm::distance(Lab(a), Lab(b));
}
