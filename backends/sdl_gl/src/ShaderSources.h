// The GLSL of the backend's own programs: lit meshes, the sky, UI quads and picture copies.
#pragma once

namespace sdl_gl::glsl {

// Meshes: the material colour, "_BaseMap" patterns, "_CutoffHeight", emission, the sun with its
// shadow map, point and spot lights, sky and ground ambient, wet roads, tone mapping and fog. Neither stage
// has a #version line: they are built once per material kind with its switches defined in front (see
// SceneRenderer).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The sun's shadow map (depth only).
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The window's last pass: the 3D picture blown up with its edges smoothed (FXAA).
extern const char* const kPresentFragment;
// The sky behind everything: gradient, clouds, sun, stars and lightning flashes.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// UI quads: plain, rounded and round shapes, fill masks, textures tinted by colour (text, icons).
// The fragment stage has no #version line: it is built once per quad kind (see UiRenderer).
extern const char* const kUiVertex;
extern const char* const kUiFragment;
// Full-picture passes: the copy and the screen shaders.
extern const char* const kFullscreenVertex;
extern const char* const kCopyFragment;
extern const char* const kBlackAndWhiteFragment;
extern const char* const kPosterizeFragment;

} // namespace sdl_gl::glsl
