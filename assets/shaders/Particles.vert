// Each particle is four vertices sharing one centre; the corner offset (already sized and turned
// by the particle system) is laid out in the camera's right/up plane so the quad faces the camera.
layout(location = 0) in vec3 a_center;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;

uniform mat4 u_viewProj;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;

out vec2 v_uv;
out vec4 v_color;

void main() {
  vec3 world = a_center + u_cameraRight * a_corner.x + u_cameraUp * a_corner.y;
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProj * vec4(world, 1.0);
}
