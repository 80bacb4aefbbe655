in vec2 v_uv;
in vec4 v_color;

uniform sampler2D _MainTex;
// 1 when the texture is a single-channel coverage map (the glyph atlas): its red channel is the
// alpha and the colour comes from the vertices alone.
uniform float u_alphaTexture;

layout(location = 0) out vec4 o_color;

void main() {
  vec4 texel = texture(_MainTex, vec2(v_uv.x, 1.0 - v_uv.y));
  o_color = v_color * mix(texel, vec4(1.0, 1.0, 1.0, texel.r), u_alphaTexture);
}
