// ParticleRenderer: the stateless particle program, the rain look, and one call per system.
#include "ParticleRenderer.h"

#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace sdl_gl {
namespace {

// Draws particle systems without storing any particle: each one is worked out afresh every frame
// from its birth number. For each system, Draw has LookOf turn the settings into plain numbers and
// AliveOf find from the play time which births are still alive, then issues one instanced call. In
// the vertex program instance 0 is the youngest particle and higher instances are older, each 1 /
// uRate seconds apart. Since the hash is seeded by the birth number, a particle keeps its start
// and direction from frame to frame. Init has to succeed before the first Draw.
const char* const kVertex = R"(#version 330 core
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uCamPos;
uniform int uNewest;       // number of the youngest particle
uniform float uNewestAge;  // its age, seconds
uniform float uRate;       // births per second
uniform float uLifetime;
uniform float uSpeed;
uniform float uSize;
uniform vec4 uColor;
uniform float uGravity;
uniform float uRandomDir;
uniform int uStretch;
uniform vec3 uBoxScale;
out vec2 vCorner;
out float vFade;

uint Hash(uint x) {
    x ^= x >> 16; x *= 0x7feb352dU; x ^= x >> 15; x *= 0x846ca68bU; x ^= x >> 16;
    return x;
}
float Rand(uint seed, uint salt) { return float(Hash(seed * 8u + salt) & 0xffffffu) / 16777216.0; }

const vec2 kCorners[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1));

void main() {
    int j = gl_InstanceID;
    uint k = uint(uNewest - j);
    float age = uNewestAge + float(j) / uRate;
    vec3 local = (vec3(Rand(k, 0u), Rand(k, 1u), Rand(k, 2u)) - 0.5) * uBoxScale;
    vec3 start = (uModel * vec4(local, 1.0)).xyz;
    vec3 up = normalize(mat3(uModel) * vec3(0.0, 1.0, 0.0));
    vec3 rnd = vec3(Rand(k, 3u), Rand(k, 4u), Rand(k, 5u)) * 2.0 - 1.0;
    vec3 dir = mix(up, normalize(rnd + vec3(1e-4)), uRandomDir);
    dir = dir / max(length(dir), 1e-4);
    vec3 g = vec3(0.0, -9.81 * uGravity, 0.0);
    vec3 pos = start + dir * uSpeed * age + 0.5 * g * age * age;
    vec3 vel = dir * uSpeed + g * age;
    vec2 c = kCorners[gl_VertexID];
    vec3 right = uCamRight * uSize * 0.5;
    vec3 along = uCamUp * uSize * 0.5;
    if (uStretch == 1 && length(vel) > 1e-3) {
        vec3 a = normalize(vel);
        vec3 side = cross(a, uCamPos - pos);
        right = (length(side) > 1e-4 ? normalize(side) : uCamRight) * uSize * 0.5;
        along = a * max(uSize, length(vel) * 0.045) * 0.5;
    }
    vCorner = c;
    vFade = 1.0 - smoothstep(0.75, 1.0, age / uLifetime);
    // Streaks right in front of the lens would be blurred bars: they fade out close up.
    if (uStretch == 1) vFade *= smoothstep(1.5, 4.0, length(pos - uCamPos));
    gl_Position = age < uLifetime ? uViewProj * vec4(pos + c.x * right + c.y * along, 1.0)
                                  : vec4(2.0, 2.0, 2.0, 1.0); // past its life: outside the view
}
)";

// Spots are solid out to 0.55 of their radius and gone at 1, while streaks drop to 0.4 at their
// long edges. Nearly clear pixels are discarded.
const char* const kFragment = R"(#version 330 core
in vec2 vCorner;
in float vFade;
uniform vec4 uColor;
uniform int uStretch;
out vec4 fragColor;
void main() {
    // Round spots; streaks soften across their width only.
    float a = uStretch == 1 ? 1.0 - abs(vCorner.x) * 0.6 : 1.0 - smoothstep(0.55, 1.0, length(vCorner));
    a *= uColor.a * vFade;
    if (a <= 0.01) discard;
    fragColor = vec4(uColor.rgb, a);
}
)";

// The numbers a system is drawn with.
struct Look {
    // LookOf fills this struct by position, so the order of the fields has to match its
    // initializer. Rates are per second and lifetimes in seconds; speed runs along the entity's up
    // axis, so a negative one falls.
    float rate, lifetime, speed, size, gravity, randomDir;
    glm::vec4 color;
    glm::vec3 box;
    bool stretch;
    int maxParticles;
};

// Matches in any letter case and anywhere in the name, so "HeavyRain" counts. The lambda takes
// unsigned char because tolower is undefined for negative values.
bool SaysRain(const std::string& name) {
    std::string n = name;
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return n.find("rain") != std::string::npos;
}

// Both Draw and AliveCount start from this, so the count they give follows the rain settings too.
Look LookOf(const engine::ParticleSystem& p) {
    const engine::ParticleSystem::MainModule& m = p.main;
    Look l{p.emission.rateOverTime * p.emission.rateOverTimeMultiplier,
           m.startLifetime,
           m.startSpeed,
           m.startSize,
           m.gravityModifier,
           p.shape.randomDirectionAmount,
           {m.startColor.r, m.startColor.g, m.startColor.b, m.startColor.a},
           p.shape.scale,
           p.renderMode == engine::ParticleSystem::RenderMode::Stretch,
           m.maxParticles};
    // A rain curtain falls as streaks through a box round its entity however its drops were
    // authored (a dot a pixel wide reads as dust, not rain), so a scene only has to name it and
    // set how hard it rains: the authored rate sets how many, up to a downpour.
    const engine::ParticleSystem::ShapeModule stock;
    // Only billboard systems are turned into rain streaks; one already set to Stretch keeps its
    // authored numbers even when its name says rain.
    if (p.entity() && SaysRain(p.entity()->name) &&
        p.renderMode == engine::ParticleSystem::RenderMode::Billboard) {
        // A box equal to that of a default-made shape is taken as not authored, and gets the wide
        // curtain and the raised rate.
        const bool stockBox = p.shape.scale == stock.scale;
        l.lifetime = 1.1f;
        // Downwards, as the direction is the entity's up axis. With no gravity a drop falls 16 *
        // 1.1 = 17.6 units in its life, about the box's height of 18.
        l.speed = -16;
        l.size = 0.035f;
        l.gravity = 0;
        l.randomDir = 0;
        l.color = {0.78f, 0.82f, 0.9f, 0.55f};
        l.box = {stockBox ? 28.0f : std::min(p.shape.scale.x, 30.0f), 18,
                 stockBox ? 28.0f : std::min(p.shape.scale.z, 30.0f)};
        l.stretch = true;
        // With the stock box an authored rate of 100 becomes 2000, and 300 would be 6000 but stops
        // at 5000.
        l.rate = std::min(l.rate * (stockBox ? 20.0f : 1.0f), 5000.0f);
        // 5000 births a second living 1.1 seconds make about 5500 drops at once; a lower limit
        // would cut the oldest drops off before they have finished falling.
        l.maxParticles = std::max(l.maxParticles, 5500);
    }
    return l;
}

// The living particles are numbers newest, newest - 1 and so on, count of them; births are
// numbered from 0.
struct Alive {
    int count = 0;
    int64_t newest = 0;
    float newestAge = 0;
};

// Births come at even steps of 1 / rate. At 2.05 seconds with rate 10 and lifetime 1, the newest
// is number 20, aged 0.05; the span left is 0.95 * 10 = 9.5, so ten are alive, aged 0.05 to 0.95.
Alive AliveOf(const engine::ParticleSystem& p, const Look& l) {
    Alive a;
    // A paused system still counts, so it stays on screen. The rate must be above 0 because it is
    // divided by below.
    if (!(p.isPlaying() || p.isPaused()) || !p.emission.enabled || l.rate <= 0 || l.lifetime <= 0) return a;
    const double t = p.playTime();
    int64_t newest = static_cast<int64_t>(std::floor(t * l.rate));
    // Without looping, births stop at the duration while the newest goes on ageing. With duration
    // 1, rate 10 and lifetime 1, number 10 is the last, and the count reaches 0 at 2 seconds.
    if (!p.loop) newest = std::min(newest, static_cast<int64_t>(std::floor(p.duration * l.rate)));
    a.newest = newest;
    a.newestAge = static_cast<float>(t - static_cast<double>(newest) / l.rate);
    const double span = std::max(0.0, static_cast<double>(l.lifetime - a.newestAge)) * l.rate;
    // Early on fewer have been born than would fit in a lifetime, hence newest + 1. When
    // maxParticles is the limit, the oldest are left out, as instances count back from the newest.
    a.count = static_cast<int>(std::min<double>({std::ceil(span), static_cast<double>(newest + 1),
                                                 static_cast<double>(std::max(l.maxParticles, 0))}));
    return a;
}

} // namespace

ParticleRenderer::~ParticleRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool ParticleRenderer::Init(std::string* error) {
    // On failure the vertex array is not made, so the destructor has nothing of its own to delete.
    if (!program_.Build(kVertex, kFragment, error)) return false;
    auto L = [this](const char* n) { return program_.Location(n); };
    // Filled by position: the names must stay in the order of the fields in Uniforms.
    u_ = {L("uViewProj"),  L("uModel"),     L("uCamRight"), L("uCamUp"),   L("uCamPos"), L("uNewest"),
          L("uNewestAge"), L("uRate"),      L("uLifetime"), L("uSpeed"),   L("uSize"),   L("uColor"),
          L("uGravity"),   L("uRandomDir"), L("uStretch"),  L("uBoxScale")};
    // It holds no attributes, since the corners come from gl_VertexID, but the core profile
    // refuses to draw without a vertex array bound.
    glGenVertexArrays(1, &vao_);
    return true;
}

// Makes no GL calls, so it can be used without a context.
int ParticleRenderer::AliveCount(const engine::ParticleSystem& system) {
    return AliveOf(system, LookOf(system)).count;
}

int ParticleRenderer::Draw(engine::World& world, const engine::Camera& camera, const glm::mat4& viewProj,
                           const glm::mat4& view) {
    calls_ = 0;
    int drawn = 0;
    bool started = false;
    for (engine::ParticleSystem* p : world.FindObjectsOfType<engine::ParticleSystem>()) {
        if (!p->isActiveAndEnabled()) continue;
        engine::Entity* e = p->entity();
        // The mask keeps the shift within 32 bits: layer 33 tests the same bit as layer 1.
        if (!(camera.cullingMask & (1 << (e->layer & 31)))) continue;
        const Look l = LookOf(*p);
        const Alive a = AliveOf(*p, l);
        if (a.count <= 0) continue;
        // Shared state is set at the first system with living particles, so a frame without any
        // leaves GL untouched.
        if (!started) {
            started = true;
            program_.Use();
            // The rows of the view matrix's rotation are the camera's axes in world space; glm
            // indexes by column first, so a row is read across three columns.
            const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
            const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
            const glm::vec3 eye = camera.transform().position();
            glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, &viewProj[0][0]);
            glUniform3fv(u_.camRight, 1, &right[0]);
            glUniform3fv(u_.camUp, 1, &up[0]);
            glUniform3fv(u_.camPos, 1, &eye[0]);
            glEnable(GL_BLEND);
            // Alpha gets its own factors so that blending cannot thin the target: 0.55 over 1
            // gives 0.55 + 0.45 = 1, where the colour factors would give about 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            // Particles are hidden by the scene but write no depth, or nearer ones drawn first
            // would cut holes in those behind.
            glDepthMask(GL_FALSE);
            // A streak's corners may wind either way, depending on its direction and the eye.
            glDisable(GL_CULL_FACE);
            glBindVertexArray(vao_);
        }
        const glm::mat4 model = e->transform.localToWorldMatrix();
        glUniformMatrix4fv(u_.model, 1, GL_FALSE, &model[0][0]);
        // Particle numbers only seed the hash: wrapping them keeps the int exact for long plays.
        glUniform1i(u_.newest, static_cast<GLint>(a.newest % (1 << 30)));
        glUniform1f(u_.newestAge, a.newestAge);
        glUniform1f(u_.rate, l.rate);
        glUniform1f(u_.lifetime, l.lifetime);
        glUniform1f(u_.speed, l.speed);
        glUniform1f(u_.size, l.size);
        glUniform4fv(u_.color, 1, &l.color[0]);
        glUniform1f(u_.gravity, l.gravity);
        // The shader mixes between straight up and a random direction, and a value outside 0 to 1
        // would overshoot both.
        glUniform1f(u_.randomDir, std::clamp(l.randomDir, 0.0f, 1.0f));
        glUniform1i(u_.stretch, l.stretch ? 1 : 0);
        glUniform3fv(u_.boxScale, 1, &l.box[0]);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, a.count);
        drawn += a.count;
        ++calls_;
    }
    if (started) {
        // Has to be turned back on: with depth writes off, a later glClear would leave the depth
        // buffer as it was.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    return drawn;
}

} // namespace sdl_gl
