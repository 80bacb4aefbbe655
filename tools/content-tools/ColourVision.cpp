#include "content-tools/ColourVision.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace {

float ToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float ToSrgb(float c) {
  c = std::fmin(std::fmax(c, 0.0f), 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

glm::vec3 Linear(glm::vec3 c) {
  return {ToLinear(c.x), ToLinear(c.y), ToLinear(c.z)};
}

float LabF(float t) {
  constexpr float kDelta = 6.0f / 29.0f;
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

glm::vec3 ColourVision::Deuteranopia(glm::vec3 colour) {
  // Machado, Oliveira and Fernandes (2009), severity 1, acting on linear RGB; glm is column-major,
  // so the rows of the published matrix are written as columns here and the product transposed.
  const glm::mat3 rows{0.367322f,  0.860646f, -0.227968f,  //
                       0.280085f,  0.672501f, 0.047413f,   //
                       -0.011820f, 0.042940f, 0.968881f};
  glm::vec3 l = glm::transpose(rows) * Linear(colour);
  return {ToSrgb(l.x), ToSrgb(l.y), ToSrgb(l.z)};
}

float ColourVision::Distance(glm::vec3 a, glm::vec3 b) {
  return glm::distance(Lab(a), Lab(b));
}
