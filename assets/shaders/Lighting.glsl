// One directional light plus a sky/ground hemisphere ambient. Colours are used as authored (no
// conversion to linear space), so a white light on a white face shows the face's colour.
uniform vec3 u_lightDir;  // direction the light travels, world space, unit length
uniform vec3 u_lightColor;
uniform vec3 u_skyColor;
uniform vec3 u_groundColor;
uniform vec3 u_cameraPos;
uniform float u_doubleSided;

// Meshes without normals get the face normal, so a freshly built mesh is still shaded. The back
// side of a double-sided surface is lit as its own face.
vec3 SurfaceNormal(vec3 interpolated, vec3 worldPos) {
  vec3 n = interpolated;
  if (dot(n, n) < 1e-8) {
    n = cross(dFdy(worldPos), dFdx(worldPos));
  }
  n = normalize(n);
  if (u_doubleSided > 0.5 && !gl_FrontFacing) {
    n = -n;
  }
  return n;
}

// gloss 0 is matte (wood, graphite); gloss near 1 is a tight, bright highlight (lacquer).
vec3 Shade(vec3 albedo, vec3 n, vec3 worldPos, float gloss) {
  vec3 toLight = -u_lightDir;
  float diffuse = max(dot(n, toLight), 0.0);
  vec3 ambient = mix(u_groundColor, u_skyColor, n.y * 0.5 + 0.5);
  vec3 toEye = normalize(u_cameraPos - worldPos);
  vec3 halfway = normalize(toLight + toEye);
  float power = exp2(gloss * 10.0 + 1.0);
  float specular = diffuse > 0.0 ? gloss * pow(max(dot(n, halfway), 0.0), power) : 0.0;
  // A soft rim of sky light where the surface turns away from the eye, so a turned profile reads
  // against the room.
  float edge = 1.0 - max(dot(n, toEye), 0.0);
  float rim = edge * edge * edge * 0.35;  // a cube, cheaper than pow on software rasterisers
  return albedo * (ambient + u_lightColor * diffuse) + u_lightColor * specular + u_skyColor * rim;
}
