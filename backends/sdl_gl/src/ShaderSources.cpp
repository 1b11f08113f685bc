// The GLSL of the backend's own programs.
#include "ShaderSources.h"

namespace sdl_gl::glsl {

// Both mesh stages are built per material kind: PATTERN (0 none, 1-6 a drawn pattern, 7 the
// material's own picture), LIT, POINTS (point and spot lights reach the object), CUTOFF, FOG and
// SHADOW (the object lies where the sun's shadow map reaches) are defined in front, so the software
// rasteriser runs only what is used.
//
// Light is worked out in linear terms (colours squared in, square root out: gamma 2, close enough
// to sRGB and far cheaper), then tone-mapped so a bright sun and a lightning flash roll off instead
// of clipping, and the fog blends the result into the horizon's colour. The sky gives the ambient
// from above and the ground a warm bounce from below; paint and glass take a soft highlight from
// their smoothness, and a wet road (uWet) darkens and shines. The sun and the ambient are worked out
// per vertex (the shapes are simple); the shadow, point and spot lights, which change across a
// face, per pixel. An object with none of the per-pixel work gets its whole colour from the
// vertices: the cheapest pixels there are. Objects come in instanced batches: their placement and
// material values are per-instance attributes.
const char* const kMeshVertex = R"(
#define PER_PIXEL (PATTERN != 0 || POINTS || CUTOFF || SHADOW)
// The commonest per-pixel kind, a plain surface in the sun's reach, passes two sums instead of
// the parts: what the shadow leaves and what it takes away.
#define SUN_ONLY (SHADOW && PATTERN == 0 && !POINTS && !CUTOFF)
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;          // locations 3 to 6
layout(location = 7) in mat3 iNormalMat;      // 7 to 9
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iEmissionCutoff; // emission rgb, cut-off height
layout(location = 12) in vec4 iBaseST;         // "_BaseMap" scale xy, offset zw
layout(location = 13) in vec4 aColor;          // the mesh's vertex colour (white without; alpha 0.5 marks a window)
layout(location = 14) in vec4 iSurface;        // smoothness, gets wet (0/1)
uniform mat4 uViewProj;
uniform vec3 uSkyAmbient;    // linear
uniform vec3 uGroundAmbient; // linear: the bounce from below
uniform vec3 uLightDir;      // where the sun shines to
uniform vec3 uLightColor;    // linear
uniform vec3 uCameraPos;
uniform vec3 uFogColor;      // as shown
uniform float uFogDensity;
uniform float uNight;        // 0 by day, 1 at night: windows glow
uniform float uWet;          // 0 dry, 1 soaked
uniform mat4 uShadowMatrix;  // world to the shadow map's [0,1] cube
#if SUN_ONLY
out vec3 vShade;           // the colour in the shadow (linear)
out vec3 vSunlit;          // what the sun adds where it reaches
out float vFog;
flat out float vAlpha;
#elif PER_PIXEL
out vec3 vAmbient;         // what the albedo is multiplied by, unshadowed
out vec3 vSun;             // and by where the sun reaches
out vec3 vHighlight;       // the sun's highlight, where it reaches
out vec3 vEmit;
out float vFog;
flat out vec4 vAlbedo;     // linear
#else
out vec4 vColor;
#endif
#if PATTERN != 0
out vec2 vUv;
#endif
#if POINTS
out vec3 vWorld;
out vec3 vNormal;
#endif
#if SHADOW
out vec3 vShadow;
#endif
#if CUTOFF
out float vAboveCut;       // height above the cut-off: linear over a triangle, so exact
#endif

vec3 ToneMap(vec3 c) {
    // A filmic curve fitted to the usual one: 1 stays near 0.8, bright values roll off.
    c = max(c, vec3(0.0));
    return clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
}

void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vec3 n = normalize(iNormalMat * aNormal);
    vec4 color = iColor * vec4(aColor.rgb, 1.0);
    vec3 albedo = color.rgb * color.rgb;
    vec3 emission = iEmissionCutoff.rgb * iEmissionCutoff.rgb;
    // Windows glow at night, a warm light behind the glass.
    float window = step(aColor.a, 0.75);
    emission += window * uNight * vec3(1.0, 0.72, 0.38) * 0.9;
#if LIT
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    float ndl = max(dot(n, -uLightDir), 0.0);
    vec3 sun = uLightColor * ndl;
    // Wet, upward faces (the road) darken and shine.
    float wet = uWet * iSurface.y * smoothstep(0.6, 0.9, n.y);
    albedo *= 1.0 - 0.5 * wet;
    float smooth_ = max(iSurface.x, wet * 0.9);
    vec3 v = normalize(uCameraPos - w.xyz);
    vec3 h = normalize(v - uLightDir);
    float power = mix(6.0, 90.0, smooth_ * smooth_);
    vec3 highlight = uLightColor * (pow(max(dot(n, h), 0.0), power) * smooth_ * 0.6 * step(0.0, ndl - 0.001));
    // The sky's reflection on a wet road, brightest at a grazing look.
    highlight += wet * uSkyAmbient * 0.8 * pow(1.0 - max(dot(n, v), 0.0), 3.0);
#else
    vec3 ambient = vec3(1.0);
    vec3 sun = vec3(0.0);
    vec3 highlight = vec3(0.0);
    albedo = color.rgb * color.rgb;
#endif
#if FOG
    float d = length(w.xyz - uCameraPos);
    float f = exp(-uFogDensity * d);
#else
    float f = 1.0;
#endif
#if SUN_ONLY
    vShade = albedo * ambient + emission;
    vSunlit = albedo * sun + highlight;
    vFog = f;
    vAlpha = color.a;
#elif PER_PIXEL
    vAmbient = ambient;
    vSun = sun;
    vHighlight = highlight;
    vEmit = emission;
    vFog = f;
    vAlbedo = vec4(albedo, color.a);
#else
#if LIT
    vec3 shown = sqrt(ToneMap(albedo * (ambient + sun) + highlight + emission));
#else
    vec3 shown = sqrt(albedo + emission);
#endif
    vColor = vec4(mix(uFogColor, shown, f), color.a);
#endif
#if PATTERN != 0
    vUv = aUv * iBaseST.xy + iBaseST.zw;
#endif
#if POINTS
    vWorld = w.xyz;
    vNormal = n;
#endif
#if SHADOW
    // A little along the normal, so a face does not shadow itself.
    vShadow = (uShadowMatrix * vec4(w.xyz + n * 0.06, 1.0)).xyz;
#endif
#if CUTOFF
    vAboveCut = w.y - iEmissionCutoff.w;
#endif
    gl_Position = uViewProj * w;
}
)";

// The inputs mirror kMeshVertex's outputs, so both stages need the same defines in front. A shadow
// scales the sun and its highlight, not the ambient, lamps or emission. Pattern colours are
// squared like the material's, and a marking with an alpha of 0.9 replaces 90% of the albedo with
// 0.85. A lamp of range 10 at distance 5 has r 0.5, so att is 0.75 squared, 0.5625, and it falls
// to zero at the range. uPointCount must not exceed 4, the size of the arrays. Fog is mixed in
// after the square root because uFogColor is already as shown.
const char* const kMeshFragment = R"(
#define PER_PIXEL (PATTERN != 0 || POINTS || CUTOFF || SHADOW)
#define SUN_ONLY (SHADOW && PATTERN == 0 && !POINTS && !CUTOFF)
#if SUN_ONLY
in vec3 vShade;
in vec3 vSunlit;
in float vFog;
flat in float vAlpha;
#elif PER_PIXEL
in vec3 vAmbient;
in vec3 vSun;
in vec3 vHighlight;
in vec3 vEmit;
in float vFog;
flat in vec4 vAlbedo;
#else
in vec4 vColor;
#endif
#if PATTERN != 0
in vec2 vUv;
#endif
#if POINTS
in vec3 vWorld;
in vec3 vNormal;
#endif
#if SHADOW
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
#endif
#if CUTOFF
in float vAboveCut;
#endif
#if PATTERN == 7
uniform sampler2D uBaseMap; // the material's own picture
#endif
uniform vec3 uFogColor;
uniform int uPointCount;
uniform vec4 uPointPosRange[4];
uniform vec3 uPointColor[4];   // linear
uniform vec4 uPointSpot[4];    // where a spot shines to, and the cosine of its half angle (-2: all round)
out vec4 fragColor;

vec3 ToneMap(vec3 c) {
    c = max(c, vec3(0.0));
    return clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
}

// The albedo factor in rgb and how much of a white marking lies on top in a.
vec4 Pattern(vec2 uv) {
#if PATTERN == 1 // arrow: chevrons pointing along +v
    float v = fract(uv.y * 2.0 - abs(uv.x - 0.5));
    float m = smoothstep(0.02, 0.06, v) * (1.0 - smoothstep(0.30, 0.34, v));
    return vec4(vec3(1.0), m * step(abs(uv.x - 0.5), 0.45));
#elif PATTERN == 2 // checker
    float c = mod(floor(uv.x * 8.0) + floor(uv.y * 8.0), 2.0);
    return vec4(vec3(mix(0.75, 1.0, c)), 0.0);
#elif PATTERN == 3 // road: edge lines and a dashed centre line
    float x = fract(uv.x);
    float edge = step(abs(x - 0.06), 0.015) + step(abs(x - 0.94), 0.015);
    float dash = step(abs(x - 0.5), 0.012) * step(fract(uv.y * 4.0), 0.5);
    return vec4(vec3(1.0), clamp(edge + dash, 0.0, 1.0) * 0.9);
#elif PATTERN == 4 // stripes (crossings)
    return vec4(vec3(1.0), step(fract(uv.x * 6.0), 0.5) * 0.9);
#elif PATTERN == 5 // building front: rows of windows
    vec2 cell = fract(uv * vec2(4.0, 6.0));
    float win = step(0.2, cell.x) * step(cell.x, 0.8) * step(0.25, cell.y) * step(cell.y, 0.75);
    return vec4(mix(vec3(1.0), vec3(0.35, 0.45, 0.6), win), 0.0);
#elif PATTERN == 6 // ground: gentle blotches
    vec2 q = floor(uv * 16.0);
    float n = fract((q.x * 0.1031 + q.y * 0.1103) * (q.x * 0.0973 + 17.0));
    return vec4(vec3(0.88 + 0.12 * n), 0.0);
#elif PATTERN == 7 // the material's own picture (a model's number plate, a sign's face)
    return vec4(texture(uBaseMap, uv).rgb, 0.0);
#else
    return vec4(1.0, 1.0, 1.0, 0.0);
#endif
}

// How much of the sun reaches this pixel: the shadow map's four nearest texels compared and
// blended, fading out towards the map's edge rather than stopping at a line.
#if SHADOW
float SunReach() {
    vec3 s = clamp(vShadow, vec3(0.0), vec3(1.0));
    float lit = texture(uShadowMap, s);
    vec2 edge = abs(vShadow.xy - 0.5) * 2.0;
    float inside = 1.0 - smoothstep(0.8, 0.98, max(edge.x, edge.y));
    return mix(1.0, lit, inside);
}
#endif

void main() {
#if SUN_ONLY
    vec3 c = ToneMap(vShade + vSunlit * SunReach());
    fragColor = vec4(mix(uFogColor, sqrt(c), vFog), vAlpha);
#elif !PER_PIXEL
    fragColor = vColor;
#else
#if CUTOFF
    if (vAboveCut > 0.0) discard;
#endif
    vec3 albedo = vAlbedo.rgb;
#if PATTERN != 0
    vec4 p = Pattern(vUv);
    vec3 pat = p.rgb * p.rgb;
    albedo = mix(albedo * pat, vec3(0.85), p.a);
#endif
    float lit = 1.0;
#if SHADOW
    lit = SunReach();
#endif
    vec3 light = vAmbient + vSun * lit;
#if LIT && POINTS
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPosRange[i].xyz - vWorld;
        float dist = length(d);
        vec3 l = d / max(dist, 0.0001);
        float r = dist / max(uPointPosRange[i].w, 0.001);
        float att = clamp(1.0 - r * r, 0.0, 1.0);
        att *= att;
        float cone = 1.0;
        if (uPointSpot[i].w > -1.5) {
            float c = dot(-l, uPointSpot[i].xyz);
            cone = smoothstep(uPointSpot[i].w, mix(uPointSpot[i].w, 1.0, 0.5), c);
        }
        // Wrapped a little: a lamp's light reaches the road it grazes, as the eye expects.
        light += uPointColor[i] * att * cone * max(dot(n, l) * 0.7 + 0.3, 0.0);
    }
#endif
    vec3 c = albedo * light + vHighlight * lit + vEmit;
#if LIT
    c = ToneMap(c);
#endif
    fragColor = vec4(mix(uFogColor, sqrt(c), vFog), vAlbedo.a);
#endif
}
)";

// The sun's shadow map: depth only.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (iModel * vec4(aPos, 1.0)); }
)";

// The body is empty because the rasteriser writes the depth by itself and there is no colour to
// output. kShadowVertex reads the position and the instance matrix from locations 0 and 3, the
// same as kMeshVertex, so the two can share one vertex layout; moving either attribute there means
// moving it here as well. It uses the plain model matrix, while the small offset along the normal
// that prevents self-shadowing is applied when kMeshVertex looks the map up.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// The last pass into the window: the 3D picture blown up to the window with its edges smoothed
// (a small FXAA: where the brightness changes sharply, blend along the edge, not across it).
const char* const kPresentFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
uniform vec2 uTexel;    // one source pixel in texture coordinates
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 m = texture(_MainTex, vUv).rgb;
    vec3 nw = texture(_MainTex, vUv + vec2(-0.5, 0.5) * uTexel).rgb;
    vec3 ne = texture(_MainTex, vUv + vec2(0.5, 0.5) * uTexel).rgb;
    vec3 sw = texture(_MainTex, vUv + vec2(-0.5, -0.5) * uTexel).rgb;
    vec3 se = texture(_MainTex, vUv + vec2(0.5, -0.5) * uTexel).rgb;
    float lnw = Luma(nw), lne = Luma(ne), lsw = Luma(sw), lse = Luma(se), lm = Luma(m);
    float lo = min(lm, min(min(lnw, lne), min(lsw, lse)));
    float hi = max(lm, max(max(lnw, lne), max(lsw, lse)));
    if (hi - lo < max(0.06, hi * 0.15)) { fragColor = vec4(m, 1.0); return; }
    vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
    float reduce = max((lnw + lne + lsw + lse) * 0.03125, 0.0078125);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-4.0), vec2(4.0)) * uTexel;
    // Two taps along the edge, not four: on a software renderer every fetch counts, and the
    // picture is blown up afterwards anyway.
    vec3 a = 0.5 * (texture(_MainTex, vUv - dir * 0.25).rgb + texture(_MainTex, vUv + dir * 0.25).rgb);
    fragColor = vec4(mix(m, a, 0.85), 1.0);
}
)";

// One triangle larger than the screen, made from gl_VertexID without any vertex buffer: ids 0, 1
// and 2 give (-1,-1), (3,-1) and (-1,3), so the draw must have three vertices. Each corner is
// taken back through the matrix to the far plane; with the camera's position left out of it, the
// result is a view direction. It stays unnormalised so that it interpolates evenly, and
// kSkyFragment normalises it per pixel. The depth comes out as exactly 1, so over a depth buffer
// cleared to 1 the depth test must let equal values pass.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj; // of the camera's rotation only
out vec3 vDir;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = far.xyz / far.w;
    gl_Position = vec4(p, 1.0, 1.0); // on the far plane: drawn only where nothing else is
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec3 vDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uBrightness;
uniform float uFogginess;
uniform float uCloudCoverage;
uniform float uCloudOpacity;
uniform float uCloudBrightness;
uniform float uFlash;
uniform float uStars;
uniform vec3 uSunDir;   // toward the sun
uniform vec3 uSunColor;
uniform float uTime;
out vec4 fragColor;

// A cheap hash without sin(), which costs the software rasteriser dearly.
float Hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}
float Fbm(vec2 p) {
    float s = 0.0, a = 0.5;
    for (int i = 0; i < 3; ++i) { s += a * Noise(p); p *= 2.03; a *= 0.5; }
    return s;
}

void main() {
    vec3 d = normalize(vDir);
    vec3 c;
    if (d.y >= 0.0) {
        c = mix(uHorizon, uZenith, pow(d.y, 0.45));
        if (uStars > 0.0) {
            vec2 cell = floor(d.xz / max(d.y + 0.3, 0.1) * 90.0);
            float s = step(0.996, Hash(cell)) * uStars * smoothstep(0.0, 0.25, d.y);
            c += vec3(s);
        }
        float sun = max(dot(d, normalize(uSunDir)), 0.0);
        c += uSunColor * (pow(sun, 600.0) * 4.0 + pow(sun, 12.0) * 0.15);
        if (uCloudCoverage > 0.0 && uCloudOpacity > 0.0) {
            vec2 uv = d.xz / (d.y + 0.12) * 1.5 + vec2(uTime * 0.01, 0.0);
            float n = Fbm(uv);
            float cover = smoothstep(1.0 - uCloudCoverage, 1.0 - uCloudCoverage + 0.25, n);
            vec3 cloud = vec3(0.92) * uCloudBrightness;
            c = mix(c, cloud, cover * uCloudOpacity * smoothstep(0.0, 0.1, d.y));
        }
    } else {
        c = mix(uHorizon, uGround, pow(min(-d.y * 4.0, 1.0), 0.6));
    }
    c *= uBrightness;
    c = mix(c, vec3(dot(c, vec3(0.333))) * 0.9 + 0.1, clamp(uFogginess, 0.0, 1.0));
    c += vec3(uFlash);
    fragColor = vec4(c, 1.0);
}
)";

// Needs no vertex buffer, but must be drawn as a fan of four: id 2, for example, gives (3 >> 1) &
// 1 = 1 and 2 >> 1 = 1, the corner (1,1). uPart cuts the quad without squeezing it: with 0 0 0.5 1
// just the left half is drawn, vLocal.x ends at 0.5 and vTex stops halfway through uUvRect, so
// shapes, fills and pictures in kUiFragment keep their full-size layout. The two axes are free
// vectors, so a turned quad needs nothing more. On a screen 1920 pixels wide, x 960 lands at 0 in
// clip space; uScreen must not be zero.
const char* const kUiVertex = R"(#version 330 core
uniform vec2 uScreen;   // pixels
uniform vec2 uOrigin;   // where the quad's (0,0) corner lands, pixels from the bottom left
uniform vec2 uAxisX;    // the quad's u edge, pixels
uniform vec2 uAxisY;    // the quad's v edge, pixels
uniform vec4 uUvRect;   // texture coordinates of the quad's corners: u0 v0 u1 v1
uniform vec4 uPart;     // the part of the quad drawn, in its own 0..1 square: x0 y0 x1 y1
out vec2 vLocal;
out vec2 vTex;
void main() {
    // The corners as a fan, (0,0) (1,0) (1,1) (0,1): llvmpipe fills an upright four-corner fan as
    // one rectangle, which costs it clearly less per pixel than the two triangles of a strip.
    vec2 c = mix(uPart.xy, uPart.zw, vec2(((gl_VertexID + 1) >> 1) & 1, gl_VertexID >> 1));
    vec2 p = uOrigin + c.x * uAxisX + c.y * uAxisY;
    vLocal = c;
    vTex = mix(uUvRect.xy, uUvRect.zw, c);
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Built per quad kind: SHAPE (0 rectangle, 1 rounded rectangle with an optional rim and a soft edge
// for shadows, 2 ellipse, 3 texture alpha: text and icons, 4 one of our vector glyphs) and FILLED
// (the fill mask of bars and timers) are defined in front.
const char* const kUiFragment = R"(
in vec2 vLocal;
in vec2 vTex;
uniform vec4 uColor;
uniform vec2 uSizePx;      // the quad's size in pixels, for smooth shape edges
uniform float uRadiusPx;
uniform float uRimPx;      // a band of uRimColor just inside the edge (0: none)
uniform vec4 uRimColor;
uniform float uSoftPx;     // how far the edge fades out (1: a crisp edge; more for shadows)
uniform int uGlyph;        // SHAPE 4: which glyph
uniform int uFillMethod;   // 0 horizontal, 1 vertical, 2 radial 90, 3 radial 180, 4 radial 360
uniform float uFillAmount;
uniform int uFillOrigin;
uniform int uFillClockwise;
uniform sampler2D uTex;
out vec4 fragColor;

#if FILLED
const float PI = 3.14159265;

// Angle in 0..1 of a full turn, measured from `start` (radians) in the fill's direction.
float Turn(vec2 p, float start, bool clockwise) {
    float a = atan(p.y, p.x) - start;
    if (clockwise) a = -a;
    return mod(a, 2.0 * PI) / (2.0 * PI);
}

bool Filled(vec2 uv) {
    float f = uFillAmount;
    bool cw = uFillClockwise == 1;
    if (uFillMethod == 0) return uFillOrigin == 1 ? uv.x >= 1.0 - f : uv.x <= f;
    if (uFillMethod == 1) return uFillOrigin == 1 ? uv.y >= 1.0 - f : uv.y <= f;
    if (uFillMethod == 4) {
        // Origins: bottom, right, top, left.
        float start = (uFillOrigin == 0) ? -PI / 2.0 : (uFillOrigin == 1) ? 0.0 : (uFillOrigin == 2) ? PI / 2.0 : PI;
        return Turn(uv - 0.5, start, cw) <= f;
    }
    if (uFillMethod == 3) {
        // Half turns about the middle of an edge: bottom, left, top, right.
        vec2 centre = (uFillOrigin == 0) ? vec2(0.5, 0.0) : (uFillOrigin == 1) ? vec2(0.0, 0.5)
                    : (uFillOrigin == 2) ? vec2(0.5, 1.0) : vec2(1.0, 0.5);
        float start = (uFillOrigin == 0) ? 0.0 : (uFillOrigin == 1) ? PI / 2.0 : (uFillOrigin == 2) ? PI : -PI / 2.0;
        if (cw) start += PI;
        return Turn(uv - centre, start, cw) * 2.0 <= f;
    }
    // Quarter turns about a corner: bottom left, top left, top right, bottom right.
    vec2 corner = (uFillOrigin == 0) ? vec2(0.0) : (uFillOrigin == 1) ? vec2(0.0, 1.0)
                : (uFillOrigin == 2) ? vec2(1.0) : vec2(1.0, 0.0);
    float start = (uFillOrigin == 0) ? 0.0 : (uFillOrigin == 1) ? -PI / 2.0 : (uFillOrigin == 2) ? PI : PI / 2.0;
    if (cw) start += PI / 2.0;
    return Turn(uv - corner, start, cw) * 4.0 <= f;
}
#endif

#if SHAPE == 4
// Signed distances in the glyph's own square, -1..1 across, y up; below 0 is inside.
float Seg(vec2 p, vec2 a, vec2 b, float t) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - t;
}
float Box(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Ring(vec2 p, float r, float t) {
    return abs(length(p) - r) - t;
}
float Star(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
// The glyph's outline (x) and the part of it drawn in the rim colour (y, below 0 inside).
vec2 Glyph(vec2 p) {
    if (uGlyph == 0) { // coin: a gold disc, its rim and a struck ring
        float r = length(p);
        bool rim = r > 0.80 || abs(r - 0.55) < 0.06;
        return vec2(r - 0.96, rim ? -1.0 : 1.0);
    }
    if (uGlyph == 1) { // star: gold with a rim
        p.y += 0.08;
        float d = Star(p, 0.98, 0.42);
        return vec2(d, d + 0.16 > 0.0 ? -1.0 : 1.0);
    }
    if (uGlyph == 2) { // steering wheel: rim, hub and three spokes
        float d = Ring(p, 0.80, 0.14);
        d = min(d, length(p) - 0.24);
        d = min(d, Seg(p, vec2(-0.7, 0.05), vec2(0.7, 0.05), 0.09));
        d = min(d, Seg(p, vec2(0.0, 0.0), vec2(0.0, -0.72), 0.09));
        return vec2(d, 1.0);
    }
    if (uGlyph == 3) { // seat belt: a sitting person with the strap across the chest
        float body = min(length(p - vec2(0.0, 0.58)) - 0.26, Box(p - vec2(0.0, -0.38), vec2(0.52, 0.5), 0.28));
        float strap = Seg(p, vec2(-0.42, 0.12), vec2(0.38, -0.78), 0.09);
        float gap = Seg(p, vec2(-0.42, 0.12), vec2(0.38, -0.78), 0.2);
        return vec2(min(max(body, -gap), strap), 1.0);
    }
    if (uGlyph == 4) { // wiper: the screen's arc, the blade and its pivot
        float arc = max(Ring(p - vec2(0.0, -0.75), 1.45, 0.07), -(p.y + 0.7));
        arc = max(arc, abs(p.x) - 0.95);
        float blade = Seg(p, vec2(0.0, -0.62), vec2(-0.62, 0.52), 0.08);
        float pivot = length(p - vec2(0.0, -0.62)) - 0.16;
        return vec2(min(min(arc, blade), pivot), 1.0);
    }
    if (uGlyph == 5) { // pedal: a pad with grooves on its arm
        float pad = Box(p - vec2(0.0, -0.12), vec2(0.56, 0.78), 0.2);
        float grooves = 1e3;
        for (int i = 0; i < 3; ++i)
            grooves = min(grooves, Box(p - vec2(0.0, 0.28 - 0.4 * float(i)), vec2(0.36, 0.06), 0.05));
        float arm = Box(p - vec2(0.0, 0.82), vec2(0.12, 0.16), 0.05);
        return vec2(min(max(pad, -grooves), arm), 1.0);
    }
    if (uGlyph == 6 || uGlyph == 7) { // indicator: a bold arrow, left or right
        if (uGlyph == 7) p.x = -p.x;
        float head = max(dot(vec2(p.x + 0.92, abs(p.y)), normalize(vec2(-0.75, 0.97))), p.x - 0.05);
        float shaft = Box(p - vec2(0.42, 0.0), vec2(0.5, 0.24), 0.04);
        return vec2(min(head, shaft), 1.0);
    }
    if (uGlyph == 9) { // the spin wheel's disc: its rim, then slices shaded by DiscSlice below
        float r = length(p);
        return vec2(r - 1.0, r > 0.9 ? -1.0 : 1.0);
    }
    if (uGlyph == 10) { // the wheel's pointer: a wedge pointing left, onto the disc
        float d = max(dot(vec2(p.x + 0.9, abs(p.y)), normalize(vec2(-0.6, 0.9))), p.x - 0.8);
        return vec2(d, d > -0.14 ? -1.0 : 1.0);
    }
    if (uGlyph == 11) { // a speed-limit sign: a white disc in a broad red ring
        float r = length(p);
        return vec2(r - 1.0, r > 0.76 ? -1.0 : 1.0);
    }
    if (uGlyph == 12) { // a car from the side: its paint, with the windows and tyres in the rim colour
        p.y += 0.1;
        float body = Box(p - vec2(0.0, -0.1), vec2(0.96, 0.22), 0.12);
        float cabin = Box(p - vec2(-0.1, 0.24), vec2(0.5, 0.2), 0.16);
        vec2 rear = p - vec2(-0.56, -0.34), front = p - vec2(0.58, -0.34);
        float wheels = min(length(rear), length(front)) - 0.22;
        float hubs = min(length(rear), length(front)) - 0.09;
        float windows = min(Box(p - vec2(-0.33, 0.24), vec2(0.2, 0.12), 0.05),
                            Box(p - vec2(0.13, 0.24), vec2(0.19, 0.12), 0.05));
        float d = min(min(body, cabin), wheels);
        bool dark = (wheels < 0.0 && hubs > 0.0) || windows < 0.0;
        return vec2(d, dark ? -1.0 : 1.0);
    }
    // 8, a ring: the lit ring of a toggle that is on
    return vec2(Ring(p, 0.92, 0.07), 1.0);
}

// The disc's slice colours, one per eighth of a turn with a slice centred on each eighth (the
// prizes sit at 0, 45, 90... degrees): deep enough that white words read on each, thin light lines
// between them and a white hub.
vec3 DiscSlice(vec2 p) {
    const vec3 colours[4] = vec3[4](vec3(0.110, 0.427, 0.816), vec3(0.118, 0.518, 0.286),
                                    vec3(0.753, 0.224, 0.169), vec3(0.424, 0.204, 0.514));
    float turn = mod(degrees(atan(p.y, p.x)) + 22.5, 360.0) / 45.0;
    float edge = abs(fract(turn) - 0.5) * 2.0; // 1 on a slice line
    vec3 c = colours[int(floor(turn)) % 4];
    float r = length(p);
    if (edge > 1.0 - 0.03 / max(r, 0.05)) c = vec3(0.95);
    if (r < 0.13) c = vec3(0.97);
    return c;
}
#endif

void main() {
#if FILLED
    if (!Filled(vLocal)) discard;
#endif
    float alpha = 1.0;
    vec3 rgb = uColor.rgb;
#if SHAPE == 1
    vec2 p = (vLocal - 0.5) * uSizePx;
    vec2 q = abs(p) - (uSizePx * 0.5 - vec2(uRadiusPx));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadiusPx;
    alpha = clamp(0.5 - d / max(uSoftPx, 1.0), 0.0, 1.0);
    if (uRimPx > 0.0) rgb = mix(rgb, uRimColor.rgb, clamp(d + uRimPx + 0.5, 0.0, 1.0));
#elif SHAPE == 2
    vec2 p = (vLocal - 0.5) * 2.0;
    float px = 2.0 / max(min(uSizePx.x, uSizePx.y), 1.0);
    alpha = clamp((1.0 - length(p)) / px + 0.5, 0.0, 1.0);
#elif SHAPE == 3
    alpha = texture(uTex, vTex).r;
#elif SHAPE == 4
    vec2 p = (vLocal - 0.5) * 2.0;
    float px = 2.0 / max(min(uSizePx.x, uSizePx.y), 1.0);
    vec2 g = Glyph(p);
    alpha = clamp(0.5 - g.x / px, 0.0, 1.0);
    if (uGlyph == 9 && g.y >= 0.0) rgb = DiscSlice(p);
    if (g.y < 0.0) rgb = uRimColor.rgb;
#endif
    fragColor = vec4(rgb, uColor.a * alpha);
#if SHAPE != 0
    if (fragColor.a <= 0.0) discard;
#endif
}
)";

// The viewport's four corners as a fan, (0,0) (1,0) (1,1) (0,1): llvmpipe fills an upright fan as
// one rectangle, which copies a picture about a tenth faster than the one big triangle over it.
const char* const kFullscreenVertex = R"(#version 330 core
uniform vec4 uUvRect; // the part of the source drawn over the viewport: x, y, width, height
out vec2 vUv;
void main() {
    vec2 p = vec2(((gl_VertexID + 1) >> 1) & 1, gl_VertexID >> 1);
    vUv = uUvRect.xy + p * uUvRect.zw;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A straight copy with alpha kept. vUv matches the output of kFullscreenVertex, whose uUvRect
// chooses the part of the source; when sizes differ, the texture's own filter setting decides how
// the picture is scaled.
const char* const kCopyFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUv); }
)";

// Two ways to grey: with _ComputeLuminance at exactly 1 the channels are weighted as the eye sees
// them, and with any other value they are averaged. Pure green becomes 0.587 in the first case and
// 0.333 in the second, pure blue 0.114 and 0.333. Both sets of weights sum to 1, so white stays
// white and a grey pixel keeps its value. The sums use the texture's values as sampled, without
// squaring them to linear first as the mesh shaders do. Alpha passes through unchanged.
const char* const kBlackAndWhiteFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
uniform int _ComputeLuminance;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, vUv);
    float g = _ComputeLuminance == 1 ? dot(c.rgb, vec3(0.299, 0.587, 0.114)) : (c.r + c.g + c.b) / 3.0;
    fragColor = vec4(vec3(g), c.a);
}
)";

// Each channel is cut into _NumberOfBins equal bins and the bins are spread over the full range,
// so black stays 0 and white stays 1. With 4 bins, 0.6 gives floor(2.4) = 2 and becomes 2 / 3,
// about 0.667. An input of exactly 1.0 would land in bin 4, one past the last, which the min pulls
// back to 3. A count of zero or less is treated as 1, and that single bin shows mid grey, since
// dividing by n - 1 would divide by zero. Channels are handled separately, so 4 bins allow up to
// 64 colours.
const char* const kPosterizeFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
uniform int _NumberOfBins;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, vUv);
    float n = float(max(_NumberOfBins, 1));
    vec3 bin = min(floor(c.rgb * n), vec3(n - 1.0));
    vec3 level = n > 1.0 ? bin / (n - 1.0) : vec3(0.5);
    fragColor = vec4(level, c.a);
}
)";

} // namespace sdl_gl::glsl
