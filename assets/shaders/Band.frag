// The cut stage's highlight band: its colour, and with _Stripes 1 diagonal stripes fixed to the
// screen (24 pixels a period), so the band reads by its pattern as well as by its colour.
uniform vec4 _Color;
uniform float _Stripes;

layout(location = 0) out vec4 o_color;

void main() {
  float stripe = step(0.5, fract((gl_FragCoord.x + gl_FragCoord.y) / 24.0)) * _Stripes;
  o_color = vec4(_Color.rgb * (1.0 - 0.6 * stripe), _Color.a);
}
