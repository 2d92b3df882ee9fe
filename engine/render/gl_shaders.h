#pragma once
// GLSL 3.30 sources of the renderer's three programs.
namespace engine::shaders {

// Meshes: Lambert lighting from one directional light plus ambient, or the plain material
// colour when unlit. Normals arrive in world space.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModelViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
void main() {
  gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uUnlit;
uniform vec3 uToLight;     // unit vector towards the light
uniform vec3 uLightColor;  // colour times intensity
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  vec4 albedo = texture(uTexture, vUv) * uColor;
  if (uUnlit == 0) {
    float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
    albedo.rgb *= uAmbient + uLightColor * diffuse;
  }
  fragColor = albedo;
}
)";

// The sky: one triangle covering the picture; each pixel's view direction picks its colour
// from the vertical gradient.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vNdc = corner;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uForward;  // the camera's axes in world space; right and up scaled to the
uniform vec3 uRight;    // picture's half extent at unit distance
uniform vec3 uUp;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
  float height = normalize(uForward + vNdc.x * uRight + vNdc.y * uUp).y;
  fragColor = height >= 0.0 ? mix(uHorizon, uTop, height) : mix(uHorizon, uBottom, -height);
}
)";

// UI quads in screen pixels, origin bottom-left, batched: each vertex carries its tint and the
// texel range its quad may sample (clamped here rather than by the texture, as a 9-sliced
// picture's parts share one texture).
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aUvBounds;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
flat out vec4 vUvBounds;
out vec4 vColor;
void main() {
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
  vUv = aUv;
  vUvBounds = aUvBounds;
  vColor = aColor;
}
)";

inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
flat in vec4 vUvBounds;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, clamp(vUv, vUvBounds.xy, vUvBounds.zw)) * vColor; }
)";

}  // namespace engine::shaders
