in vec2 v_uv;
in vec4 v_color;

uniform vec4 _Color;
uniform sampler2D _MainTex;

layout(location = 0) out vec4 o_color;

void main() {
  // Texture rows are stored top first while uv (0, 0) is the picture's bottom-left corner.
  o_color = _Color * v_color * texture(_MainTex, vec2(v_uv.x, 1.0 - v_uv.y));
}
