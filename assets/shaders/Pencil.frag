in vec3 v_worldPos;
in vec3 v_normal;
in vec3 v_localPos;

// Four bands along the part's local x: _Color above _Height1, _Color2 above _Height2, _Color3
// above _Height3, _Color4 below. Each test is strict and they are taken from the first, the same
// rule the dust colour of the core follows, so dust always matches the band it comes from.
uniform vec4 _Color;
uniform vec4 _Color2;
uniform vec4 _Color3;
uniform vec4 _Color4;
uniform float _Height1;
uniform float _Height2;
uniform float _Height3;
uniform float _Glossiness;

layout(location = 0) out vec4 o_color;

void main() {
  float x = v_localPos.x;
  vec4 band = x > _Height1 ? _Color : (x > _Height2 ? _Color2 : (x > _Height3 ? _Color3 : _Color4));
  vec3 n = SurfaceNormal(v_normal, v_worldPos);
  o_color = vec4(Shade(band.rgb, n, v_worldPos, _Glossiness), band.a);
}
