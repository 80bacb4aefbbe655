uniform vec4 _Color;

layout(location = 0) out vec4 o_color;

void main() {
  o_color = _Color;
}
