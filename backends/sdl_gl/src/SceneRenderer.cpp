// SceneRenderer: camera set-up, clearing, the sky, culling, the shadow map and the mesh passes.
//
// Index of this file:
// - Helpers
// - Programs and the sky
// - Lights and shadows
// - Draw
#include "SceneRenderer.h"

#include "PassTimes.h"
#include "ShaderSources.h"

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/QualitySettings.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshInstances.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace sdl_gl {
namespace {

// ==== Helpers ====

const std::string kColor = "_Color";
const std::string kEmission = "_EmissionColor";
const std::string kBaseMap = "_BaseMap";
const std::string kMainTex = "_MainTex";
const std::string kCutoff = "_CutoffHeight";
const std::string kSkyTint = "_SkyTint";
const std::string kTopColor = "_TopColor";
const std::string kHorizonColor = "_HorizonColor";
const std::string kGroundColor = "_GroundColor";
const std::string kExposure = "_Exposure";
const std::string kCloudOpacity = "_CloudOpacity";
const std::string kCloudCoverage = "_CloudCoverage";
const std::string kCloudBrightness = "_CloudBrightness";
const std::string kFogginess = "_AtmosphereFogginess";
const std::string kBrightness = "_AtmosphereBrightness";
const std::string kFlash = "_FlashIntensity";
const std::string kStars = "_StarIntensity";
const std::string kSmoothness = "_Smoothness";

// Scene light is authored as it shows on a plain white surface; these turn it into the linear
// light the shading works in (a white wall in the sun shows near white, in the shade a soft grey).
constexpr float kAmbientGain = 2.4f;
constexpr float kSunGain = 1.05f;
// Haze that always thickens towards the horizon (per metre), added to the scene's own fog.
constexpr float kHorizonHaze = 0.0016f;
// Street lamps lit at once at most, the ones nearest the camera, and how far off they count.
constexpr int kMaxLamps = 12;
constexpr float kLampReach = 140;
// Objects whose width in the view is below this many pixels are not drawn.
constexpr float kSmallestPixels = 1.5f;

// The shadow map's size and reach (metres from its centre) for each quality level; 0: no shadows.
struct ShadowQuality {
    int size;
    float reach;
};
constexpr ShadowQuality kShadowQuality[] = {{0, 0},     {512, 28},  {1024, 36},
                                            {1024, 45}, {2048, 55}, {2048, 65}};

glm::vec3 Rgb(const engine::Color& c) {
    return {c.r, c.g, c.b};
}

// The fallback stands in for a missing property only; a stored 0 comes back as 0.
float FloatOr(const engine::Material& m, const std::string& name, float fallback) {
    return m.HasProperty(name) ? m.GetFloat(name) : fallback;
}

glm::vec3 ColorOr(const engine::Material& m, const std::string& name, glm::vec3 fallback) {
    return m.HasProperty(name) ? Rgb(m.GetColor(name)) : fallback;
}

// A point p is on the inner side when dot(n, p) + d is zero or more.
struct Plane {
    glm::vec3 n;
    float d;
};

// The six planes of a view-projection matrix (GL clip space), normals pointing inward.
std::array<Plane, 6> FrustumPlanes(const glm::mat4& m) {
    std::array<Plane, 6> p{};
    // glm indexes by column first, so each row is picked across the four columns. A clip-space
    // point is inside when -w <= x <= w; w + x >= 0 is therefore the left plane, row 3 plus row 0,
    // and the other five follow the same way.
    glm::vec4 rows[4] = {
        glm::vec4(m[0][0], m[1][0], m[2][0], m[3][0]), glm::vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
        glm::vec4(m[0][2], m[1][2], m[2][2], m[3][2]), glm::vec4(m[0][3], m[1][3], m[2][3], m[3][3])};
    glm::vec4 planes[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                           rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
    for (int i = 0; i < 6; ++i) {
        // With a unit normal, dot(n, c) + d is a true distance that SphereVisible can compare with
        // a radius. A length of zero is replaced by 1 to avoid dividing by it.
        float len = glm::length(glm::vec3(planes[i]));
        if (len <= 0) len = 1;
        p[static_cast<size_t>(i)] = {glm::vec3(planes[i]) / len, planes[i].w / len};
    }
    return p;
}

// A sphere is dropped only when it lies wholly behind one plane: at radius 2, a distance of -3 is
// out and -1.5 stays. Near a corner of the view it may keep a sphere that is just outside, which
// costs a draw but loses nothing.
bool SphereVisible(const std::array<Plane, 6>& planes, const glm::vec3& c, float r) {
    for (const Plane& p : planes)
        if (glm::dot(p.n, c) + p.d < -r) return false;
    return true;
}

bool Contains(const std::string& s, const char* word) {
    return s.find(word) != std::string::npos;
}

struct DrawItem {
    const engine::Material* material;
    float smoothness; // of the highlight, 0..1
    bool flat;        // lies flat (a road, the ground): casts no shadow and gets wet
    const GpuMesh* mesh;
    uint32_t firstIndex; // the index range drawn: a sub-mesh, or the whole shape
    uint32_t indexCount;
    GLuint texture; // the material's own picture (pattern 7), else 0
    glm::mat4 model;
    glm::vec3 centre;
    float radius;
    float distance;
    int key;
    bool mirrored;
    int lights[4]; // indices of the point lights reaching it, nearest first
    int lightCount;
    bool caster;  // casts into the shadow map
    bool scenery; // a copy of MeshInstances: casts with its back faces, closed or not
};

// A run of instances drawn in one call.
struct Batch {
    int key;
    const GpuMesh* mesh;
    uint32_t firstIndex;
    uint32_t indexCount;
    GLuint texture;
    bool mirrored;
    size_t first; // instance index
    int count;
    const DrawItem* single; // the one item of a batch with point lights, else nullptr
};

// A material kind: bits 0-2 the pattern (7: the material's own picture), then lit, point lights,
// cut-off, fog and shadow.
constexpr int kLitBit = 1 << 3, kPointsBit = 1 << 4, kCutoffBit = 1 << 5, kFogBit = 1 << 6,
              kShadowBit = 1 << 7;
constexpr int kPictureKind = 7;

// Items drawn together in one instanced call share all of this.
struct GroupKey {
    int key;
    const GpuMesh* mesh;
    uint32_t firstIndex;
    GLuint texture;
    bool mirrored;
    bool operator==(const GroupKey&) const = default;
};
struct GroupHash {
    size_t operator()(const GroupKey& k) const {
        size_t h = std::hash<const void*>()(k.mesh);
        h ^= (static_cast<size_t>(k.key) * 2 + (k.mirrored ? 1 : 0)) * 0x9e3779b97f4a7c15ull + (h << 6) +
             (h >> 2);
        h ^= (static_cast<size_t>(k.firstIndex) << 20 ^ k.texture) * 0xbf58476d1ce4e5b9ull + (h << 6) +
             (h >> 2);
        return h;
    }
};

struct PointLight {
    glm::vec4 posRange;
    glm::vec3 color; // linear
    glm::vec4 spot;  // where it shines to and the cosine of its half angle; w -2 all round
    bool priority;   // the player's headlights come before any lamp
};

glm::vec3 Linear(const engine::Color& c, float gain) {
    return glm::vec3(c.r * c.r, c.g * c.g, c.b * c.b) * gain;
}

// The box of a built-in shape, for telling flat ones apart.
glm::vec3 PrimitiveExtent(engine::PrimitiveType t) {
    switch (t) {
    case engine::PrimitiveType::Plane:
        return {10, 0, 10};
    case engine::PrimitiveType::Quad:
        return {1, 1, 0};
    case engine::PrimitiveType::Cylinder:
    case engine::PrimitiveType::Capsule:
        return {1, 2, 1};
    default:
        return {1, 1, 1};
    }
}

// How tall a box of this extent stands once placed by `model`.
float WorldHeight(const glm::mat4& model, const glm::vec3& extent) {
    return std::abs(model[0].y) * extent.x + std::abs(model[1].y) * extent.y +
           std::abs(model[2].y) * extent.z;
}

} // namespace

// PrimitiveMeshes cannot be copied, so meshes_ refers to the caller's object, which must outlive
// this one.
SceneRenderer::SceneRenderer(const PrimitiveMeshes& meshes) : meshes_(meshes) {}

SceneRenderer::~SceneRenderer() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (shadow_.fbo) glDeleteFramebuffers(1, &shadow_.fbo);
    if (shadow_.texture) glDeleteTextures(1, &shadow_.texture);
}

// Picks a pattern number from words in the texture's name, in any case. The first matching line
// wins: "ground_tiles" gives 2 for "tile", not 6 for "ground". Results must stay within 0 to 7,
// the three low bits of a key.
int SceneRenderer::PatternOf(const std::string& textureName) {
    if (textureName.empty()) return 0;
    std::string n = textureName;
    // A plain char may be negative for bytes outside ASCII, and tolower is undefined for such
    // values, hence the unsigned char parameter.
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (Contains(n, "arrow") || Contains(n, "chevron")) return 1;
    if (Contains(n, "checker") || Contains(n, "grid") || Contains(n, "tile")) return 2;
    if (Contains(n, "road") || Contains(n, "lane") || Contains(n, "asphalt")) return 3;
    if (Contains(n, "stripe") || Contains(n, "zebra") || Contains(n, "crossing")) return 4;
    if (Contains(n, "building") || Contains(n, "window") || Contains(n, "facade")) return 5;
    if (Contains(n, "grass") || Contains(n, "ground") || Contains(n, "terrain") || Contains(n, "dirt"))
        return 6;
    return 0;
}

// ==== Programs and the sky ====

bool SceneRenderer::Init(std::string* error) {
    // The plainest kind builds now, so a driver that cannot build the mesh program fails at start.
    if (!ProgramFor(kLitBit)) {
        if (error) *error = "the mesh program does not build: " + lastError_;
        return false;
    }
    if (!sky_.Build(glsl::kSkyVertex, glsl::kSkyFragment, error)) return false;
    if (!shadowProgram_.Build(glsl::kShadowVertex, glsl::kShadowFragment, error)) return false;
    shadowViewProj_ = shadowProgram_.Location("uLightViewProj");
    if (!particles_.Init(error)) return false;
    auto L = [](GlProgram& p, const char* n) { return p.Location(n); };
    su_ = {L(sky_, "uInvViewProj"),   L(sky_, "uZenith"),       L(sky_, "uHorizon"),
           L(sky_, "uGround"),        L(sky_, "uBrightness"),   L(sky_, "uFogginess"),
           L(sky_, "uCloudCoverage"), L(sky_, "uCloudOpacity"), L(sky_, "uCloudBrightness"),
           L(sky_, "uFlash"),         L(sky_, "uStars"),        L(sky_, "uSunDir"),
           L(sky_, "uSunColor"),      L(sky_, "uTime")};
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceBuffer_);
    return true;
}

SceneRenderer::MeshProgram* SceneRenderer::ProgramFor(int key) {
    std::unique_ptr<MeshProgram>& slot = programs_[static_cast<size_t>(key)];
    if (!slot) {
        slot = std::make_unique<MeshProgram>();
        auto flag = [&](int bit) { return std::to_string((key & bit) ? 1 : 0); };
        const std::string defines =
            "#version 330 core\n#define PATTERN " + std::to_string(key & 7) + "\n#define LIT " +
            flag(kLitBit) + "\n#define POINTS " + flag(kPointsBit) + "\n#define CUTOFF " + flag(kCutoffBit) +
            "\n#define FOG " + flag(kFogBit) + "\n#define SHADOW " + flag(kShadowBit) + "\n";
        GlProgram& p = slot->program;
        if (!p.Build(defines + glsl::kMeshVertex, defines + glsl::kMeshFragment, &lastError_)) {
            slot->failed = true;
            engine::Log::Error("Mesh program " + std::to_string(key) + " does not build: " + lastError_);
        } else {
            MeshProgram& m = *slot;
            m.viewProj = p.Location("uViewProj");
            m.skyAmbient = p.Location("uSkyAmbient");
            m.groundAmbient = p.Location("uGroundAmbient");
            m.lightDir = p.Location("uLightDir");
            m.lightColor = p.Location("uLightColor");
            m.pointCount = p.Location("uPointCount");
            m.pointPosRange = p.Location("uPointPosRange");
            m.pointColor = p.Location("uPointColor");
            m.pointSpot = p.Location("uPointSpot");
            m.cameraPos = p.Location("uCameraPos");
            m.fogColor = p.Location("uFogColor");
            m.fogDensity = p.Location("uFogDensity");
            m.night = p.Location("uNight");
            m.wet = p.Location("uWet");
            m.shadowMatrix = p.Location("uShadowMatrix");
            p.Use();
            if ((key & 7) == kPictureKind) glUniform1i(p.Location("uBaseMap"), 0);
            if (key & kShadowBit) glUniform1i(p.Location("uShadowMap"), 1);
        }
    }
    return slot->failed ? nullptr : slot.get();
}

namespace {

// The sky material's colours, as the sky program draws them.
struct SkyColours {
    glm::vec3 zenith, horizon, ground;
    float brightness;
};

SkyColours SkyColoursOf(const engine::Material& m) {
    SkyColours c;
    c.zenith = ColorOr(m, kSkyTint, ColorOr(m, kTopColor, ColorOr(m, kColor, {0.25f, 0.45f, 0.85f})));
    c.horizon = ColorOr(m, kHorizonColor, glm::mix(c.zenith, glm::vec3(0.9f, 0.92f, 0.95f), 0.55f));
    c.ground = ColorOr(m, kGroundColor, {0.36f, 0.34f, 0.32f});
    c.brightness = FloatOr(m, kBrightness, 1) * FloatOr(m, kExposure, 1);
    return c;
}

// The horizon as the sky shows it: the colour distance fades into.
glm::vec3 HorizonShown(const engine::Material& m) {
    const SkyColours c = SkyColoursOf(m);
    glm::vec3 h = c.horizon * c.brightness;
    const float fogginess = std::clamp(FloatOr(m, kFogginess, 0), 0.0f, 1.0f);
    h = glm::mix(h, glm::vec3(glm::dot(h, glm::vec3(0.333f))) * 0.9f + 0.1f, fogginess);
    const float cover = std::clamp(FloatOr(m, kCloudCoverage, 0) * FloatOr(m, kCloudOpacity, 0), 0.0f, 1.0f);
    h = glm::mix(h, glm::vec3(0.62f) * FloatOr(m, kCloudBrightness, 1) * c.brightness, cover * 0.6f);
    return glm::clamp(h + glm::vec3(FloatOr(m, kFlash, 0)), glm::vec3(0), glm::vec3(1));
}

} // namespace

void SceneRenderer::DrawSky(const engine::Material& m, const glm::mat4& proj, const glm::mat4& view,
                            const glm::vec3& sunDir, const glm::vec3& sunColor, double time) {
    const SkyColours sc = SkyColoursOf(m);
    // A dark sky shows stars unless the material says how many.
    float zenithLuma = glm::dot(sc.zenith * sc.brightness, glm::vec3(0.3f, 0.59f, 0.11f));
    float stars = FloatOr(m, kStars, zenithLuma < 0.08f ? 0.8f : 0.0f);

    glm::mat4 rotOnly = glm::mat4(glm::mat3(view));
    glm::mat4 inv = glm::inverse(proj * rotOnly);
    sky_.Use();
    glUniformMatrix4fv(su_.invViewProj, 1, GL_FALSE, &inv[0][0]);
    glUniform3fv(su_.zenith, 1, &sc.zenith[0]);
    glUniform3fv(su_.horizon, 1, &sc.horizon[0]);
    glUniform3fv(su_.ground, 1, &sc.ground[0]);
    glUniform1f(su_.brightness, sc.brightness);
    glUniform1f(su_.fogginess, FloatOr(m, kFogginess, 0));
    glUniform1f(su_.cloudCoverage, FloatOr(m, kCloudCoverage, 0));
    glUniform1f(su_.cloudOpacity, FloatOr(m, kCloudOpacity, 0));
    glUniform1f(su_.cloudBrightness, FloatOr(m, kCloudBrightness, 1));
    glUniform1f(su_.flash, FloatOr(m, kFlash, 0));
    glUniform1f(su_.stars, stars);
    glUniform3fv(su_.sunDir, 1, &sunDir[0]);
    glUniform3fv(su_.sunColor, 1, &sunColor[0]);
    glUniform1f(su_.time, static_cast<float>(std::fmod(time, 10000.0)));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

// ==== Lights and shadows ====

bool SceneRenderer::PrepareShadowMap(int size) {
    if (size <= 0) return false;
    if (shadow_.texture && shadow_.size == size) return true;
    if (!shadow_.texture) {
        glGenTextures(1, &shadow_.texture);
        glGenFramebuffers(1, &shadow_.fbo);
    }
    shadow_.size = size;
    glBindTexture(GL_TEXTURE_2D, shadow_.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Compared as read, with the four nearest texels blended: soft edges for one fetch.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_.texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

// ==== Draw ====

void SceneRenderer::Draw(engine::World& world, const engine::Camera& camera, GlTargets::Target& target,
                         double time) {
    drawCount_ = 0;
    culledCount_ = 0;
    particleCount_ = 0;
    ++drawStamp_;
    // The viewport: the camera's rectangle of this target.
    const engine::Rect r = camera.rect;
    auto px = [](float f, int size) { return GlTargets::FractionToPixels(f, size); };
    const int x0 = px(r.x, target.width), y0 = px(r.y, target.height);
    const int x1 = px(r.x + r.width, target.width), y1 = px(r.y + r.height, target.height);
    const int vw = x1 - x0, vh = y1 - y0;
    if (vw <= 0 || vh <= 0) return;

    const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    glm::mat4 proj = camera.orthographic
                         ? glm::orthoLH_NO(-camera.orthographicSize * aspect,
                                           camera.orthographicSize * aspect, -camera.orthographicSize,
                                           camera.orthographicSize, camera.nearClipPlane, camera.farClipPlane)
                         : glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect,
                                                 camera.nearClipPlane, camera.farClipPlane);
    glm::mat4 view = camera.worldToCameraMatrix();
    glm::mat4 viewProj = proj * view;
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 forward = camera.transform().forward();

    // Lights: the strongest directional light (the sun), and the point and spot lights for the
    // per-object choice; street lamps join them after dark.
    glm::vec3 lightDir(0.3f, -1.0f, 0.4f), lightColor(0.0f);
    float bestIntensity = -1;
    std::vector<PointLight> points;
    for (engine::Light* l : world.FindObjectsOfType<engine::Light>()) {
        if (!l->isActiveAndEnabled()) continue;
        if (l->type == engine::LightType::Directional) {
            if (l->intensity > bestIntensity) {
                bestIntensity = l->intensity;
                lightDir = glm::normalize(l->transform().forward());
                lightColor = Linear(l->color, kSunGain) * l->intensity;
            }
        } else if (l->range > 0 && l->intensity > 0) {
            PointLight p{glm::vec4(l->transform().position(), l->range), Linear(l->color, 1) * l->intensity,
                         glm::vec4(0, 0, 0, -2), false};
            if (l->type == engine::LightType::Spot) {
                const float half = glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f);
                p.spot = glm::vec4(glm::normalize(l->transform().forward()), std::cos(half));
                p.priority = true;
            }
            points.push_back(p);
        }
    }
    // Dusk falls as the sun dims: windows and street lamps come on.
    const float night = bestIntensity < 0 ? 0.0f : std::clamp((0.45f - bestIntensity) / 0.3f, 0.0f, 1.0f);
    const float wet = std::clamp(engine::RenderSettings::wetness, 0.0f, 1.0f);
    if (night > 0) {
        struct Lamp {
            float d2;
            PointLight light;
        };
        std::vector<Lamp> lamps;
        for (engine::MeshInstances* mi : world.FindObjectsOfType<engine::MeshInstances>()) {
            if (mi->lampRange <= 0 || !mi->isActiveAndEnabled()) continue;
            const glm::mat4 model = mi->entity()->transform.localToWorldMatrix();
            const glm::vec3 colour = Linear(mi->lampColor, 2.2f * night);
            for (const engine::Matrix4& at : mi->placements) {
                const glm::vec3 p = glm::vec3(model * at * glm::vec4(mi->lampOffset, 1));
                const glm::vec3 d = p - eye;
                const float d2 = glm::dot(d, d);
                if (d2 > kLampReach * kLampReach) continue;
                // Lamps behind the camera light little that it sees.
                if (glm::dot(d, forward) < -mi->lampRange) continue;
                lamps.push_back({d2, {glm::vec4(p, mi->lampRange), colour, glm::vec4(0, -1, 0, -2), false}});
            }
        }
        const size_t keep = std::min(lamps.size(), static_cast<size_t>(kMaxLamps));
        std::partial_sort(lamps.begin(), lamps.begin() + static_cast<std::ptrdiff_t>(keep), lamps.end(),
                          [](const Lamp& a, const Lamp& b) { return a.d2 < b.d2; });
        for (size_t i = 0; i < keep; ++i)
            points.push_back(lamps[i].light);
    }

    // The shadow map: the first camera of a frame that sees the sun draws it round the part of the
    // ground ahead of it; later cameras of the frame (the mirror) use it as it is.
    const int quality = std::clamp(engine::QualitySettings::GetQualityLevel(), 0,
                                   static_cast<int>(std::size(kShadowQuality)) - 1);
    ShadowQuality sq = kShadowQuality[quality];
    // A cheaper map covers less ground: fewer casters to draw, and its texels stay as fine.
    sq.reach *= std::clamp(shadowScale_ * 1.25f, 0.5f, 1.0f);
    const int mapSize = std::max(256, static_cast<int>(static_cast<float>(sq.size) * shadowScale_));
    bool shadows = !camera.orthographic && sq.size > 0 && glm::length(lightColor) > 0.05f &&
                   lightDir.y < -0.05f && PrepareShadowMap(mapSize);
    const bool drawShadowMap = shadows && shadow_.frame != frame_;
    if (drawShadowMap) {
        glm::vec3 ahead = forward;
        ahead.y = 0;
        ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
        glm::vec3 centre = eye + ahead * (sq.reach * 0.6f);
        centre.y = 0;
        const float depth = 300;
        glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        glm::mat4 lightView = glm::lookAtLH(centre - lightDir * (depth * 0.5f), centre, up);
        // Whole texels in light space, so the shadows' edges do not crawl as the camera moves.
        const float texel = 2 * sq.reach / static_cast<float>(shadow_.size);
        glm::vec4 origin = lightView * glm::vec4(0, 0, 0, 1);
        glm::vec2 snap(std::round(origin.x / texel) * texel - origin.x,
                       std::round(origin.y / texel) * texel - origin.y);
        lightView = glm::translate(glm::mat4(1), glm::vec3(snap, 0)) * lightView;
        glm::mat4 lightProj = glm::orthoLH_NO(-sq.reach, sq.reach, -sq.reach, sq.reach, 0.0f, depth);
        shadow_.viewProj = lightProj * lightView;
        const glm::mat4 bias =
            glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
        shadow_.matrix = bias * shadow_.viewProj;
        shadow_.centre = centre;
        shadow_.reach = sq.reach;
        shadow_.frame = frame_;
    }
    shadows = shadows && shadow_.frame == frame_;
    const auto shadowPlanes = FrustumPlanes(shadow_.viewProj);

    // Clearing.
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(x0, y0, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, vw, vh);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    const engine::Color bg = camera.backgroundColor;
    // A scene that gave no sky gets a plain day's: a gradient, not a flat colour.
    static const std::shared_ptr<engine::Material> daySky = [] {
        auto m = std::make_shared<engine::Material>("Skybox/Procedural");
        m->SetColor(kTopColor, engine::Color(0.24f, 0.47f, 0.86f, 1));
        m->SetColor(kHorizonColor, engine::Color(0.78f, 0.86f, 0.95f, 1));
        return m;
    }();
    const std::shared_ptr<engine::Material>& skybox =
        engine::RenderSettings::skybox ? engine::RenderSettings::skybox : daySky;
    bool drawSky = false;
    switch (camera.clearFlags) {
    case engine::CameraClearFlags::Skybox:
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawSky = skybox != nullptr;
        break;
    case engine::CameraClearFlags::SolidColor:
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case engine::CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case engine::CameraClearFlags::Nothing:
        break;
    }

    // What to draw.
    static const std::shared_ptr<engine::Material> fallback = std::make_shared<engine::Material>("Standard");
    const auto planes = FrustumPlanes(viewProj);
    // Perspective views fade into the horizon's colour: the sky's where there is one.
    const bool fog = !camera.orthographic;
    glm::vec3 fogColor = Rgb(engine::RenderSettings::fogColor);
    float fogDensity = engine::RenderSettings::fog ? engine::RenderSettings::fogDensity : 0.0f;
    if (skybox && drawSky) {
        const glm::vec3 horizon = HorizonShown(*skybox);
        fogColor = engine::RenderSettings::fog ? glm::mix(horizon, fogColor, 0.5f) : horizon;
    } else if (!engine::RenderSettings::fog) {
        fogColor = Rgb(bg);
    }
    fogDensity += kHorizonHaze * std::clamp(600.0f / std::max(camera.farClipPlane, 100.0f), 0.5f, 1.5f);
    // Pixels a metre across covers one metre from the camera, for telling things too small to see.
    const float pixelsPerMetre =
        camera.orthographic
            ? 0.0f
            : static_cast<float>(vh) / (2 * std::tan(glm::radians(camera.fieldOfView) * 0.5f));
    std::vector<DrawItem> opaque, transparent, castersOnly;
    // One object: a shape (meshPtr null) or a mesh asset placed by `model`, one item per sub-mesh.
    // `lowMesh`, when given, is the object's far look: its shadow is cast with that, a fraction of
    // the triangles and one draw whatever its materials.
    auto collect = [&](engine::MeshRenderer* mr, const engine::MeshFilter* filter,
                       const std::shared_ptr<engine::Mesh>* meshPtr, const glm::mat4& model,
                       const std::shared_ptr<engine::Mesh>* lowMesh = nullptr, bool scenery = false) {
        const engine::Mesh* asset = meshPtr ? meshPtr->get() : nullptr;
        if (asset && (asset->subMeshes.empty() || asset->vertices.empty())) return;
        const glm::vec3 s(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                          glm::length(glm::vec3(model[2])));
        const float grow = std::max({s.x, s.y, s.z});
        // A mesh asset is culled by the sphere round its box; a shape by the one round its origin.
        glm::vec3 centre(model[3]);
        float radius = 0;
        const GpuMesh* gpu = nullptr;
        float height = 0;
        if (asset) {
            centre = glm::vec3(model * glm::vec4((asset->boundsMin + asset->boundsMax) * 0.5f, 1));
            radius = glm::length(asset->boundsMax - asset->boundsMin) * 0.5f * grow;
            height = WorldHeight(model, asset->boundsMax - asset->boundsMin);
        } else {
            gpu = &meshes_.Get(filter->primitive);
            radius = gpu->boundingRadius * grow;
            height = WorldHeight(model, PrimitiveExtent(filter->primitive));
        }
        const bool flat = height < 0.12f;
        // Something far off that would cover less than a pixel or two of this view (a traffic
        // light's lamp down the street, a pedestrian's arm) is not drawn, nor is its shadow, which
        // is as small: the software renderer pays for every triangle, seen or not.
        if (pixelsPerMetre > 0 && 2 * radius * pixelsPerMetre <
                                      kSmallestPixels * std::max(glm::length(centre - eye) - radius, 0.01f)) {
            ++culledCount_;
            return;
        }
        const bool seen = SphereVisible(planes, centre, radius);
        // Out of view, a standing thing may still throw its shadow into it.
        const bool castsHere = shadows && !flat && SphereVisible(shadowPlanes, centre, radius);
        if (!seen && !castsHere) {
            ++culledCount_;
            return;
        }
        if (asset) gpu = &models_.Get(*meshPtr);
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
        const bool castLow = castsHere && lowMesh && *lowMesh && !(*lowMesh)->indices.empty();
        if (castLow) {
            DrawItem item{};
            item.mesh = &models_.Get(*lowMesh);
            item.firstIndex = 0;
            item.indexCount = static_cast<uint32_t>((*lowMesh)->indices.size());
            item.model = model;
            item.mirrored = mirrored;
            item.caster = true;
            item.scenery = scenery;
            castersOnly.push_back(item);
        }
        const float distance = glm::length(centre - eye);
        const bool receives = shadows && glm::length(glm::vec2(centre.x, centre.z) -
                                                     glm::vec2(shadow_.centre.x, shadow_.centre.z)) <
                                             shadow_.reach * 1.42f + radius;
        // The point lights whose range reaches the object, the player's own lamps first, then the
        // nearest (kept by insertion); worked out once for all its sub-meshes.
        int lights[kMaxPointLights] = {};
        int lightCount = -1;
        auto reach = [&] {
            lightCount = 0;
            float dist[kMaxPointLights] = {};
            for (size_t i = 0; i < points.size(); ++i) {
                float d = glm::length(glm::vec3(points[i].posRange) - centre);
                if (d >= points[i].posRange.w + radius) continue;
                if (points[i].priority) d = -1;
                int at = lightCount < kMaxPointLights ? lightCount++ : kMaxPointLights;
                if (at == kMaxPointLights) {
                    if (d >= dist[kMaxPointLights - 1]) continue;
                    at = kMaxPointLights - 1;
                }
                for (; at > 0 && dist[at - 1] > d; --at) {
                    dist[at] = dist[at - 1];
                    lights[at] = lights[at - 1];
                }
                dist[at] = d;
                lights[at] = static_cast<int>(i);
            }
        };
        const size_t parts = asset ? asset->subMeshes.size() : 1;
        for (size_t part = 0; part < parts; ++part) {
            if (asset && asset->subMeshes[part].indexCount == 0) continue; // a far look lacks that material
            // Sub-mesh i takes material slot i; the last slot serves any beyond the list.
            const auto& slots = mr->sharedMaterials;
            const engine::Material* mat =
                slots.empty() ? nullptr : slots[std::min(part, slots.size() - 1)].get();
            if (!mat) mat = fallback.get();
            const bool seeThrough = mat->HasProperty(kColor) && mat->GetColor(kColor).a < 0.999f;
            const bool lit = mat->shaderName().find("Unlit") == std::string::npos;
            const bool caster = castsHere && !castLow && lit && !seeThrough && !mat->HasProperty(kCutoff);
            if (!seen) {
                if (caster) {
                    DrawItem item{};
                    item.mesh = gpu;
                    item.firstIndex = asset ? asset->subMeshes[part].firstIndex : 0;
                    item.indexCount =
                        asset ? asset->subMeshes[part].indexCount : static_cast<uint32_t>(gpu->indexCount);
                    item.model = model;
                    item.mirrored = mirrored;
                    item.caster = true;
                    item.scenery = scenery;
                    castersOnly.push_back(item);
                }
                continue;
            }
            const std::string& texProp = mat->HasProperty(kBaseMap) ? kBaseMap : kMainTex;
            int key = 0;
            GLuint texture = 0;
            if (mat->HasProperty(texProp)) {
                const std::string& name = mat->GetTexture(texProp);
                texture = name.empty() ? 0 : models_.Texture(name);
                key = texture ? kPictureKind : PatternOf(name);
            }
            if (lit) key |= kLitBit;
            if (mat->HasProperty(kCutoff)) key |= kCutoffBit;
            if (fog) key |= kFogBit;
            if (lit && receives) key |= kShadowBit;
            // Only the smoother half of the range shines: paint and glass, not walls and tyres.
            const float smooth = std::clamp((FloatOr(*mat, kSmoothness, 0) - 0.4f) / 0.6f, 0.0f, 1.0f);
            DrawItem item{mat,
                          smooth,
                          flat,
                          gpu,
                          asset ? asset->subMeshes[part].firstIndex : 0,
                          asset ? asset->subMeshes[part].indexCount : static_cast<uint32_t>(gpu->indexCount),
                          texture,
                          model,
                          centre,
                          radius,
                          distance,
                          key,
                          mirrored,
                          {0, 0, 0, 0},
                          0,
                          caster,
                          scenery};
            if (lit) {
                if (lightCount < 0) reach();
                item.lightCount = lightCount;
                std::copy(lights, lights + kMaxPointLights, item.lights);
                if (item.lightCount > 0) item.key |= kPointsBit;
            }
            (seeThrough ? transparent : opaque).push_back(item);
        }
    };
    for (engine::MeshRenderer* mr : world.FindObjectsOfType<engine::MeshRenderer>()) {
        if (!mr->isActiveAndEnabled()) continue;
        engine::Entity* e = mr->entity();
        if (!(camera.cullingMask & (1 << (e->layer & 31)))) continue;
        const glm::mat4 model = e->transform.localToWorldMatrix();
        // Many copies of one mesh: each is culled and batched as an object of its own.
        if (auto* copies = e->GetComponent<engine::MeshInstances>(); copies && copies->enabled()) {
            if (!copies->mesh) continue;
            const float gone2 = copies->drawDistance * copies->drawDistance;
            const float far2 = copies->farMesh ? copies->farDistance * copies->farDistance : -1.0f;
            for (const engine::Matrix4& at : copies->placements) {
                const glm::mat4 placed = model * at;
                const glm::vec3 d = glm::vec3(placed[3]) - eye;
                const float d2 = glm::dot(d, d);
                if (gone2 > 0 && d2 > gone2) {
                    ++culledCount_;
                    continue;
                }
                collect(mr, nullptr, far2 >= 0 && d2 > far2 ? &copies->farMesh : &copies->mesh, placed,
                        copies->farMesh ? &copies->farMesh : nullptr, true);
            }
            continue;
        }
        auto* filter = e->GetComponent<engine::MeshFilter>();
        if (!filter) continue;
        collect(mr, filter, filter->mesh ? &filter->mesh : nullptr, model);
    }
    // Near things first, so the depth test throws away what they hide before it is shaded; objects
    // sharing a kind and a shape go together, and their batch takes the place of its nearest one.
    std::sort(opaque.begin(), opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    std::vector<MeshInstance> instances;
    instances.reserve(opaque.size() + transparent.size());
    std::vector<Batch> batches;
    // The shadow casters' batches: mesh and range only, their instances after the view's.
    struct CasterBatch {
        const GpuMesh* mesh;
        uint32_t firstIndex, indexCount;
        size_t first;
        int count;
        bool mirrored;
        bool twoSided; // both faces cast: a shell open inside (a car's body) or a single sheet
    };
    std::vector<CasterBatch> casterBatches;
    auto groupOf = [](const DrawItem& it) {
        return GroupKey{it.key, it.mesh, it.firstIndex, it.texture, it.mirrored};
    };
    {
        // First-seen order of groups: a group's slot, or -1 - i for opaque item i drawn alone.
        std::vector<int> order;
        std::vector<std::vector<const DrawItem*>> groupItems;
        std::unordered_map<GroupKey, int, GroupHash> groups;
        for (const DrawItem& it : opaque) {
            if (it.key & kPointsBit) {
                order.push_back(-1 - static_cast<int>(&it - opaque.data()));
                continue;
            }
            auto [g, fresh] = groups.try_emplace(groupOf(it), static_cast<int>(groupItems.size()));
            if (fresh) {
                order.push_back(g->second);
                groupItems.emplace_back();
            }
            groupItems[static_cast<size_t>(g->second)].push_back(&it);
        }
        auto add = [&](const DrawItem& it) {
            MeshInstance in;
            in.model = it.model;
            glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(it.model)));
            in.normalMat[0] = nm[0];
            in.normalMat[1] = nm[1];
            in.normalMat[2] = nm[2];
            in.color = glm::vec4(1);
            in.emissionCutoff = glm::vec4(0);
            in.baseST = {1, 1, 0, 0};
            in.surface = {it.smoothness, it.flat ? 1.0f : 0.0f, 0, 0};
            if (it.material) {
                const engine::Material& m = *it.material;
                engine::Color c = m.HasProperty(kColor) ? m.GetColor(kColor) : engine::Color::White();
                in.color = {c.r, c.g, c.b, c.a};
                in.emissionCutoff = glm::vec4(ColorOr(m, kEmission, glm::vec3(0)),
                                              (it.key & kCutoffBit) ? m.GetFloat(kCutoff) : 0);
                if ((it.key & 7) != 0) {
                    const std::string& texProp = m.HasProperty(kBaseMap) ? kBaseMap : kMainTex;
                    glm::vec2 scale = m.GetTextureScale(texProp), offset = m.GetTextureOffset(texProp);
                    in.baseST = {scale.x, scale.y, offset.x, offset.y};
                }
            }
            instances.push_back(in);
        };
        auto batchOf = [&](const DrawItem& it, int count, const DrawItem* single) {
            return Batch{it.key,      it.mesh,          it.firstIndex, it.indexCount, it.texture,
                         it.mirrored, instances.size(), count,         single};
        };
        // Kinds together, near ones first within a kind: a software renderer pays far more for
        // switching programs between calls (a tenth of a millisecond each) than the depth test
        // saves by drawing strictly front to back.
        auto keyOf = [&](int g) {
            return g < 0 ? opaque[static_cast<size_t>(-1 - g)].key
                         : groupItems[static_cast<size_t>(g)][0]->key;
        };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keyOf(a) < keyOf(b); });
        for (int g : order) {
            if (g < 0) {
                const DrawItem& it = opaque[static_cast<size_t>(-1 - g)];
                batches.push_back(batchOf(it, 1, &it));
                add(it);
                continue;
            }
            const auto& items = groupItems[static_cast<size_t>(g)];
            batches.push_back(batchOf(*items[0], static_cast<int>(items.size()), nullptr));
            for (const DrawItem* it : items)
                add(*it);
        }
        const size_t firstTransparent = batches.size();
        for (const DrawItem& it : transparent) {
            batches.push_back(batchOf(it, 1, (it.key & kPointsBit) ? &it : nullptr));
            add(it);
        }
        transparentFrom = firstTransparent;
        if (drawShadowMap) {
            // Casters by mesh and range, whatever their material.
            struct CasterKey {
                const GpuMesh* mesh;
                uint32_t firstIndex;
                bool mirrored;
                bool twoSided;
                bool operator==(const CasterKey&) const = default;
            };
            struct CasterHash {
                size_t operator()(const CasterKey& k) const {
                    return std::hash<const void*>()(k.mesh) ^
                           (static_cast<size_t>(k.firstIndex * 4 + (k.mirrored ? 1 : 0) +
                                                (k.twoSided ? 2 : 0)) *
                            0x9e3779b97f4a7c15ull);
                }
            };
            std::unordered_map<CasterKey, std::vector<const DrawItem*>, CasterHash> byMesh;
            std::vector<CasterKey> casterOrder;
            auto take = [&](const DrawItem& it) {
                if (!it.caster) return;
                auto [c, fresh] = byMesh.try_emplace(
                    CasterKey{it.mesh, it.firstIndex, it.mirrored,
                              !it.scenery && !it.mesh->Closed(it.firstIndex, it.indexCount)});
                if (fresh) casterOrder.push_back(c->first);
                c->second.push_back(&it);
            };
            for (const DrawItem& it : opaque)
                take(it);
            for (const DrawItem& it : castersOnly)
                take(it);
            // Each way of facing together: switching it between calls costs the software renderer.
            std::stable_sort(casterOrder.begin(), casterOrder.end(),
                             [&](const CasterKey& a, const CasterKey& b) {
                                 return std::pair(a.twoSided, a.mirrored) < std::pair(b.twoSided, b.mirrored);
                             });
            for (const CasterKey& k : casterOrder) {
                const auto& items = byMesh[k];
                casterBatches.push_back({k.mesh, k.firstIndex, items[0]->indexCount, instances.size(),
                                         static_cast<int>(items.size()), k.mirrored, k.twoSided});
                for (const DrawItem* it : items) {
                    MeshInstance in{};
                    in.model = it->model;
                    instances.push_back(in);
                }
            }
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = instances.size() * sizeof(MeshInstance);
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    // A fresh store each time, so the driver never waits for last frame's copies.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    callCount_ = 0;
    PassTimes::Get().Mark("scene.collect");

    if (drawShadowMap) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo);
        glViewport(0, 0, shadow_.size, shadow_.size);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // A closed shape casts with only its faces turned away from the sun: its far side stands
        // where its near side does, so the map holds the same shadow for half the triangles and
        // texels. So does scenery: a building or a tree open underneath still has its far walls
        // between the sun and the ground. An open shell that moves (a car's body has no inside, and
        // its roof must shade its seats) or a sheet casts with both faces.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        shadowProgram_.Use();
        glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, &shadow_.viewProj[0][0]);
        for (const CasterBatch& b : casterBatches) {
            if (b.twoSided) glDisable(GL_CULL_FACE);
            glFrontFace(b.mirrored ? GL_CCW : GL_CW);
            DrawInstancedRange(*b.mesh, b.firstIndex, b.indexCount, instanceBuffer_,
                               b.first * sizeof(MeshInstance), b.count);
            ++callCount_;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glCullFace(GL_BACK);
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glViewport(x0, y0, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, vw, vh);
        PassTimes::Get().Mark("scene.shadow");
    }
    if (shadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow_.texture);
        glActiveTexture(GL_TEXTURE0);
    }

    const glm::vec3 ambientShown = Rgb(engine::RenderSettings::ambientLight);
    // The sky's light from above; the ground gives a warmer, dimmer share back from below.
    const glm::vec3 skyAmbient = ambientShown * kAmbientGain;
    const glm::vec3 groundAmbient =
        skyAmbient * glm::vec3(0.55f, 0.45f, 0.35f) + lightColor * glm::vec3(0.10f, 0.08f, 0.05f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes without vertex colours read the attribute's generic value.
    glVertexAttrib4f(kColorAttribute, 1, 1, 1, 1);

    auto drawBatches = [&](size_t from, size_t to) {
        MeshProgram* current = nullptr;
        for (size_t b = from; b < to; ++b) {
            const Batch& batch = batches[b];
            MeshProgram* prog = ProgramFor(batch.key);
            if (!prog) continue;
            if (prog != current) {
                current = prog;
                prog->program.Use();
                if (prog->frameStamp != drawStamp_) {
                    // The uniforms every object of this view shares.
                    prog->frameStamp = drawStamp_;
                    glUniformMatrix4fv(prog->viewProj, 1, GL_FALSE, &viewProj[0][0]);
                    glUniform3fv(prog->skyAmbient, 1, &skyAmbient[0]);
                    glUniform3fv(prog->groundAmbient, 1, &groundAmbient[0]);
                    glUniform3fv(prog->lightDir, 1, &lightDir[0]);
                    glUniform3fv(prog->lightColor, 1, &lightColor[0]);
                    glUniform3fv(prog->cameraPos, 1, &eye[0]);
                    glUniform3fv(prog->fogColor, 1, &fogColor[0]);
                    glUniform1f(prog->fogDensity, fogDensity);
                    glUniform1f(prog->night, night);
                    glUniform1f(prog->wet, wet);
                    glUniformMatrix4fv(prog->shadowMatrix, 1, GL_FALSE, &shadow_.matrix[0][0]);
                }
            }
            if (batch.single && batch.single->lightCount > 0) {
                const DrawItem& it = *batch.single;
                glUniform1i(prog->pointCount, it.lightCount);
                for (int i = 0; i < it.lightCount; ++i) {
                    const PointLight& pl = points[static_cast<size_t>(it.lights[i])];
                    glUniform4fv(prog->pointPosRange + i, 1, &pl.posRange[0]);
                    glUniform3fv(prog->pointColor + i, 1, &pl.color[0]);
                    glUniform4fv(prog->pointSpot + i, 1, &pl.spot[0]);
                }
            }
            if (batch.texture) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, batch.texture);
            }
            // A mirrored object turns its triangles around.
            glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
            DrawInstancedRange(*batch.mesh, batch.firstIndex, batch.indexCount, instanceBuffer_,
                               batch.first * sizeof(MeshInstance), batch.count);
            drawCount_ += batch.count;
            ++callCount_;
        }
    };
    drawBatches(0, transparentFrom);
    PassTimes::Get().Mark("scene.opaque");
    if (drawSky) {
        // After the opaque meshes: the depth test leaves the sky only where nothing stands.
        DrawSky(*skybox, proj, view, -lightDir, lightColor, time);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        PassTimes::Get().Mark("scene.sky");
    }
    if (transparentFrom < batches.size()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawBatches(transparentFrom, batches.size());
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        PassTimes::Get().Mark("scene.transparent");
    }
    // Particles last: see-through, depth-tested against everything, writing no depth.
    particleCount_ = particles_.Draw(world, camera, viewProj, view);
    callCount_ += particles_.lastCallCount();
    PassTimes::Get().Mark("scene.particles");
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    models_.EndFrame();
}

} // namespace sdl_gl
