/*
 * Holds GLSL text for vertex and fragment stages, plus the `View` block they share. The vertex
 * stages use `viewProjection` without declaring it, so `kView` has to stand before them in the
 * compiled source, and a #version line, which none of the strings has, before that. The mesh and
 * shadow stages put out just `shade`, which `kShadeFragment` takes; the loose stage adds `place`
 * for `kTexturedFragment`.
 */
#pragma once

// Flat facets lose nothing by being lit at their corners, so all the work is done per vertex and the fragment stages
// stay trivial. That is what keeps a software rasteriser fast. Every stage puts out premultiplied alpha, so that one
// blend function serves solid, see-through and additive things alike.
namespace engine::gl::shaders {

// Under std140 the block takes 352 bytes: 64 for the matrix, then 16 for each vec4, with
// `lampPlaces` starting at byte 176. Whatever fills the buffer must keep this order. `FogAt` rises
// fast and then levels off: halfway through the fog, 0.5 * 1.5 gives 0.75. An `air.y` of 0 gives
// no fog.
inline constexpr const char* kView = R"(
layout(std140) uniform View {
    mat4 viewProjection;
    vec4 eye;
    vec4 ambientSky;
    vec4 ambientGround;
    vec4 toKey;
    vec4 key;
    vec4 toFill;
    vec4 fill;
    vec4 lampPlaces[4];
    vec4 lampColors[4];
    vec4 fog;
    vec4 air;  // where the fog starts, one over its depth, the vignette
    vec4 shadow;
};

float FogAt(vec3 world) {
    float depth = clamp((distance(world, eye.xyz) - air.x) * air.y, 0.0, 1.0);
    return depth * (2.0 - depth);
}
)";

// A lamp fades to nothing near its range: for a range of 6, `w` is 1/36, so at distance 3 `reach`
// is about 0.75 and its square 0.56. The 0.01 keeps inversesqrt finite at the lamp itself. A glow
// of 1 skips the lighting and takes 40% of the fog. A zero in `material[3].z` clears the alpha but
// not the colour, which makes premultiplied blending additive.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;
layout(location = 3) in float glow;
uniform mat4 model;
uniform mat4 normalMatrix;
uniform vec4 material[4];  // tint; emission; flash; and whether it is lit, uses vertex alpha, covers what is behind
out vec4 shade;

vec3 Lamp(int index, vec3 world, vec3 facing) {
    vec3 toLamp = lampPlaces[index].xyz - world;
    float squared = dot(toLamp, toLamp) + 0.01;
    float reach = max(1.0 - squared * lampPlaces[index].w, 0.0);
    float incidence = max(dot(facing, toLamp) * inversesqrt(squared) * 0.6 + 0.4, 0.0);
    return lampColors[index].rgb * (reach * reach * incidence);
}

void main() {
    vec3 world = (model * vec4(position, 1.0)).xyz;
    vec3 facing = normalize(mat3(normalMatrix) * normal);
    gl_Position = viewProjection * vec4(world, 1.0);

    vec3 light = mix(ambientGround.rgb, ambientSky.rgb, facing.y * 0.5 + 0.5)
        + key.rgb * max(dot(facing, toKey.xyz) * 0.9 + 0.1, 0.0)
        + fill.rgb * (max(dot(facing, toFill.xyz), 0.0) * (1.0 - smoothstep(13.0, 21.0, gl_Position.w)))
        + Lamp(0, world, facing) + Lamp(1, world, facing) + Lamp(2, world, facing) + Lamp(3, world, facing);
    vec2 onScreen = gl_Position.xy / max(gl_Position.w, 0.01);
    light *= 1.0 - air.z * min(dot(onScreen, onScreen) * 0.5, 1.0);

    float lit = material[3].x;
    float shine = min(glow, 1.0);
    vec3 rgb = color.rgb * material[0].rgb * mix(vec3(1.0), light, lit * (1.0 - shine)) + material[1].rgb;
    rgb = mix(rgb, material[2].rgb, material[2].a);
    rgb = mix(rgb, fog.rgb, FogAt(world) * lit * (1.0 - 0.6 * shine));
    float alpha = material[0].a * mix(1.0, color.a, material[3].y);
    shade = vec4(min(rgb, 1.0) * alpha, alpha * material[3].z);
}
)";

// Slides a vertex away from the key light and onto the plane: 3 above it, with `toKey.y` at 0.6,
// the shift is 5 times `toKey.xz`. The floor of 0.3 limits the stretch under a low light. The lift
// of 0.02 keeps the shadow from depth-fighting with ground at the plane's height. The colour is a
// factor for the ground, so it nears white as the fog thickens.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 position;
uniform mat4 model;
uniform float planeHeight;
out vec4 shade;

void main() {
    vec3 world = (model * vec4(position, 1.0)).xyz;
    world.xz -= toKey.xz * (max(world.y - planeHeight, 0.0) / max(toKey.y, 0.3));
    world.y = planeHeight + 0.02;
    gl_Position = viewProjection * vec4(world, 1.0);
    shade = vec4(mix(shadow.rgb, vec3(1.0), FogAt(world)), 1.0);
}
)";

inline constexpr const char* kShadeFragment = R"(
in vec4 shade;
out vec4 pixel;

void main() {
    pixel = shade;
}
)";

// A `style.y` of 1 flips the picture, so a `uv.y` of 0.25 reads from 0.75.
inline constexpr const char* kLooseVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 style;  // whether it covers what is behind, and whether the texture's rows run from the bottom
out vec4 shade;
out vec2 place;

void main() {
    gl_Position = viewProjection * vec4(position, 1.0);
    shade = vec4(color.rgb * color.a, color.a * style.x);
    place = vec2(uv.x, mix(uv.y, 1.0 - uv.y, style.y));
}
)";

// Both factors are premultiplied, so their product is too.
inline constexpr const char* kTexturedFragment = R"(
in vec4 shade;
in vec2 place;
uniform sampler2D picture;
out vec4 pixel;

void main() {
    pixel = texture(picture, place) * shade;
}
)";

}  // namespace engine::gl::shaders
