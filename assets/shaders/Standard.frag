in vec3 v_worldPos;
in vec3 v_normal;
in vec3 v_localPos;

uniform vec4 _Color;
uniform float _Glossiness;

layout(location = 0) out vec4 o_color;

void main() {
  vec3 n = SurfaceNormal(v_normal, v_worldPos);
  o_color = vec4(Shade(_Color.rgb, n, v_worldPos, _Glossiness), _Color.a);
}
