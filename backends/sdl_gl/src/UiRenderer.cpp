// UiRenderer: the canvas walk (layout with rotation), widget looks, clipping and the quad program.
#include "UiRenderer.h"

#include "ShaderSources.h"

#include "engine/Assets.h"
#include "engine/Entity.h"
#include "engine/Picture.h"
#include "engine/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Palette.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/WidgetLook.h"

#include <algorithm>
#include <cmath>

namespace sdl_gl {
namespace {

namespace pal = engine::palette;

// Slider bar and knob. DrawSlider halves their alpha when the slider cannot be used, so the bar's
// 0.9 becomes 0.45.
constexpr engine::Color kTrack{0.04f, 0.07f, 0.12f, 0.9f};
constexpr engine::Color kHandle{0.97f, 0.97f, 0.97f, 1.0f};
// How much darker a button's bottom edge is than its face.
constexpr float kEdgeShade = 0.68f;
// A new scene comes in out of the menus' backdrop colour over this long.
constexpr double kSceneFadeSeconds = 0.25;

engine::Color Scaled(engine::Color c, float rgb, float a = 1) {
    return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * a};
}

// The z turn of a rotation, radians.
float TurnOf(const engine::Quaternion& q) {
    // Only where the x axis lands in the screen plane counts. A quarter turn sends (1, 0, 0) to
    // (0, 1, 0), and atan2(1, 0) is a quarter turn again.
    glm::vec3 x = q * glm::vec3(1, 0, 0);
    return std::atan2(x.y, x.x);
}

TextCache::Align HorizontalOf(engine::TextAnchor a) {
    switch (a) {
    case engine::TextAnchor::UpperLeft:
    case engine::TextAnchor::MiddleLeft:
    case engine::TextAnchor::LowerLeft:
        return TextCache::Align::Left;
    case engine::TextAnchor::UpperRight:
    case engine::TextAnchor::MiddleRight:
    case engine::TextAnchor::LowerRight:
        return TextCache::Align::Right;
    default:
        return TextCache::Align::Center;
    }
}

// 0 bottom, 1 middle, 2 top.
int VerticalOf(engine::TextAnchor a) {
    switch (a) {
    case engine::TextAnchor::UpperLeft:
    case engine::TextAnchor::UpperCenter:
    case engine::TextAnchor::UpperRight:
        return 2;
    case engine::TextAnchor::MiddleLeft:
    case engine::TextAnchor::MiddleCenter:
    case engine::TextAnchor::MiddleRight:
        return 1;
    // The lower row, and any value not listed, sits at the bottom.
    default:
        return 0;
    }
}

} // namespace

// TextCache cannot be copied, so text_ refers to the caller's cache, which has to outlive this
// renderer.
UiRenderer::UiRenderer(TextCache& text) : text_(text) {}

UiRenderer::~UiRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Builds one program per shape, first without and then with a fill mask. Program i has shape i %
// kShapes and is filled from kShapes on, the same layout Use() indexes by. The version line leads
// the defines because GLSL wants it ahead of everything else.
bool UiRenderer::Init(std::string* error) {
    for (int i = 0; i < 2 * kShapes; ++i) {
        const std::string defines = "#version 330 core\n#define SHAPE " + std::to_string(i % kShapes) +
                                    "\n#define FILLED " + std::to_string(i / kShapes) + "\n";
        Program& p = programs_[i];
        if (!p.program.Build(glsl::kUiVertex, defines + glsl::kUiFragment, error)) return false;
        // A variant may not use every uniform. GL reports an absent one as location -1, which the
        // glUniform calls ignore, so one list serves all variants.
        auto L = [&](const char* n) { return p.program.Location(n); };
        p.screen = L("uScreen");
        p.origin = L("uOrigin");
        p.axisX = L("uAxisX");
        p.axisY = L("uAxisY");
        p.uvRect = L("uUvRect");
        p.part = L("uPart");
        p.color = L("uColor");
        p.sizePx = L("uSizePx");
        p.radiusPx = L("uRadiusPx");
        p.rimPx = L("uRimPx");
        p.rimColor = L("uRimColor");
        p.softPx = L("uSoftPx");
        p.glyph = L("uGlyph");
        p.fillMethod = L("uFillMethod");
        p.fillAmount = L("uFillAmount");
        p.fillOrigin = L("uFillOrigin");
        p.fillClockwise = L("uFillClockwise");
        p.tex = L("uTex");
        // Uniform values go to the program in use and stay with it. Draw never sends uvRect or tex
        // again, so the whole picture and texture unit 0 set here hold from now on.
        p.program.Use();
        glUniform4f(p.uvRect, 0, 0, 1, 1);
        glUniform4f(p.part, 0, 0, 1, 1);
        glUniform1i(p.tex, 0);
    }
    // No buffers are attached, but the core profile still needs a bound vertex array before it
    // will draw.
    glGenVertexArrays(1, &vao_);
    return true;
}

// Switches programs only on a change. The screen size belongs to each program, so it is sent with
// each switch; every glUniform call for a quad has to come after this one.
UiRenderer::Program* UiRenderer::Use(int shape, bool filled) {
    Program* p = &programs_[(filled ? kShapes : 0) + shape];
    if (p != current_) {
        current_ = p;
        p->program.Use();
        glUniform2f(p->screen, screen_.x, screen_.y);
    }
    return p;
}

engine::Color UiRenderer::TintFor(const engine::Graphic& g) {
    return engine::DrawnColour(g);
}

const SpriteLook& UiRenderer::LookOf(const std::string& sprite) {
    auto it = looks_.find(sprite);
    if (it != looks_.end()) return it->second;
    // The look is worked out once per name and kept, so the word search does not run each frame.
    return looks_[sprite] = SpriteLook::ForName(sprite);
}

// Draws every canvas in order, then the fade veil. Depth test and face culling are left off
// afterwards, while scissor, blending and the vertex array are put back to off.
void UiRenderer::Draw(engine::World& world, int screenWidth, int screenHeight) {
    quads_ = 0;
    const engine::Vector2 screen(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    glViewport(0, 0, screenWidth, screenHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so an opaque target stays opaque. Drawing alpha 0.5 over 1 gives
    // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    screen_ = screen;
    // Other passes may have changed the program since the last frame, so the first quad must bind
    // its own and send the new screen size. blending_ mirrors the GL_BLEND state just enabled,
    // which Draw relies on to skip needless switches.
    current_ = nullptr;
    blending_ = true;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    const Clip full{0, 0, screenWidth, screenHeight};
    for (engine::Canvas* canvas : engine::Canvas::InDrawOrder(world)) {
        const float scale = canvas->ScaleFactor(screen);
        const engine::Vector2 size = canvas->CanvasSize(screen);
        Placement root;
        // The matrix has the scale on its diagonal, so at scale 2 a length of 100 canvas units
        // covers 200 pixels.
        root.axes = glm::mat2(scale);
        root.local = engine::Rect(0, 0, size.x, size.y);
        // The canvas entity's own graphics fill the canvas; its children lay out inside it.
        Walk(canvas->entity(), root, full, screen);
    }
    // One quad over everything while a scene fades in: it costs nothing the rest of the time.
    if (const auto* rs = world.FindSystem<engine::RenderSystem>()) {
        const double since = world.clock().unscaledTime - rs->sceneLoadedTime();
        if (since >= 0 && since < kSceneFadeSeconds) {
            // The walk leaves the clip of the last entity it drew, which could cut the veil.
            SetClip(full);
            Placement whole;
            whole.axes = glm::mat2(1);
            engine::Color veil = pal::kBackdrop;
            // Fully opaque at the load, 0.6 after 0.1 s, and gone at 0.25 s.
            veil.a = static_cast<float>(1 - since / kSceneFadeSeconds);
            Emit(LocalQuad(whole, engine::Rect(0, 0, screen.x, screen.y), veil));
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Draws an entity, then its children over it, depth first. An inactive entity hides its whole
// subtree. Placement and clip are handed down and never back up, so siblings cannot disturb each
// other.
void UiRenderer::Walk(const engine::Entity* e, const Placement& parent, const Clip& clip,
                      engine::Vector2 screen) {
    if (!e->activeInHierarchy()) return;
    // An entity without a RectTransform passes its parent's placement on unchanged.
    Placement p = parent;
    const auto* rt = e->GetComponent<engine::RectTransform>();
    // The canvas that lays everything out keeps the canvas rectangle, whatever its own transform says.
    if (rt && !e->GetComponent<engine::Canvas>()) {
        const engine::Rect pr = parent.local;
        // Anchors are fractions of the parent's rectangle. For a parent running from -200 to 200,
        // anchors 0.25 and 0.75 give -100 and 100; a sizeDelta of 20 makes the width 220, and a
        // pivot of 0.5 puts the pivot at 0 plus anchoredPosition.
        const glm::vec2 aMin = pr.min() + rt->anchorMin * pr.size();
        const glm::vec2 aMax = pr.min() + rt->anchorMax * pr.size();
        const glm::vec2 size = (aMax - aMin) + rt->sizeDelta;
        const glm::vec2 pivotInParent = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
        const float turn = TurnOf(e->transform.localRotation);
        const float c = std::cos(turn), s = std::sin(turn);
        const glm::vec3 sc = e->transform.localScale;
        // glm takes columns: the turned x axis, then the turned y axis, each stretched by its own
        // scale. Scaling therefore happens before turning, along the entity's own axes.
        glm::mat2 local(glm::vec2(c * sc.x, s * sc.x), glm::vec2(-s * sc.y, c * sc.y));
        p.origin = parent.origin + parent.axes * pivotInParent;
        p.axes = parent.axes * local;
        // The rectangle is measured from the pivot, which is where origin lies, so turning and
        // scaling happen about the pivot. A width of 220 with pivot 0.5 runs from -110 to 110.
        p.local = engine::Rect(-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y);
    }

    // Set for each entity, because an earlier sibling's scroll area may have left a narrower one.
    SetClip(clip);
    // Only a button returns a lift. It is applied after the loop, so a text on the same entity as
    // the button stays put, while a slider and the children move.
    float lift = 0;
    for (const engine::Graphic* g : e->GetComponents<engine::Graphic>()) {
        if (!g->isActiveAndEnabled()) continue;
        if (auto* img = dynamic_cast<const engine::Image*>(g))
            lift += DrawImage(*img, p);
        else if (auto* txt = dynamic_cast<const engine::Text*>(g))
            DrawText(*txt, p);
    }
    // What sits on a button rides on its face: up over the edge, down with a press.
    if (lift != 0) p.origin += p.axes * glm::vec2(0, lift);
    if (auto* slider = e->GetComponent<engine::Slider>(); slider && slider->isActiveAndEnabled())
        DrawSlider(*slider, p);

    Clip inner = clip;
    if (auto* scroll = e->GetComponent<engine::ScrollRect>(); scroll && scroll->isActiveAndEnabled()) {
        // Without a viewport the scroll entity's own rectangle clips. The clip holds for all
        // children of this entity, not only for those inside the viewport.
        const engine::RectTransform* vp = scroll->viewport.Get();
        const engine::Entity* viewEntity = vp ? vp->entity() : e;
        engine::Rect r = engine::RectTransform::ScreenRectOf(viewEntity, screen);
        // Rounded outward so partly covered pixels stay, and cut by the incoming clip so an inner
        // list cannot draw outside an outer one. A left edge at 10.4 and a right edge at 60.6 give
        // 10 to 61, 51 pixels wide.
        int x0 = std::max(clip.x, static_cast<int>(std::floor(r.x)));
        int y0 = std::max(clip.y, static_cast<int>(std::floor(r.y)));
        int x1 = std::min(clip.x + clip.w, static_cast<int>(std::ceil(r.x + r.width)));
        int y1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(r.y + r.height)));
        // Rectangles that do not meet would give a negative size, which glScissor rejects.
        inner = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    }
    if (inner.w <= 0 || inner.h <= 0) return;
    for (const engine::Entity* child : e->Children())
        Walk(child, p, inner, screen);
}

// Turns a local rectangle into a pixel corner and two edge vectors. With axes of scale 2 and
// origin (100, 50), the rectangle (-10, -5, 20, 10) starts at (80, 40) with edges (40, 0) and (0,
// 20). Callers then set just the fields their shape needs.
UiRenderer::Quad UiRenderer::LocalQuad(const Placement& p, const engine::Rect& r,
                                       const engine::Color& c) const {
    Quad q;
    q.origin = p.origin + p.axes * glm::vec2(r.x, r.y);
    q.axisX = p.axes * glm::vec2(r.width, 0);
    q.axisY = p.axes * glm::vec2(0, r.height);
    q.color = c;
    return q;
}

void UiRenderer::DrawShadow(const Placement& p, const engine::Rect& r, float radius) {
    const float blur = pal::kShadowBlur;
    // Grown by half the blur on each side and moved down, y running upward here.
    engine::Rect sr(r.x - blur * 0.5f, r.y - pal::kShadowDrop - blur * 0.5f, r.width + blur, r.height + blur);
    Quad q = LocalQuad(p, sr, pal::kShadow);
    const float unit = glm::length(p.axes * glm::vec2(1, 0));
    q.shape = 1;
    // The corner grows with the rectangle, and lengths for the program are in pixels. A radius of
    // 12 with a blur of 8 at 2 pixels per unit gives (12 + 4) * 2 = 32.
    q.radiusPx = (radius + blur * 0.5f) * unit;
    q.softPx = blur * unit;
    Emit(q);
}

// Draws the look's icon centred in r, a vector glyph before a font glyph, or nothing. With
// inkIsFace the icon takes the face colour itself and the full side; otherwise it is smaller and
// in a colour chosen by InkOn.
void UiRenderer::DrawIcon(const SpriteLook& look, const Placement& p, const engine::Rect& r,
                          const engine::Color& face, bool inkIsFace) {
    const float unit = glm::length(p.axes * glm::vec2(1, 0));
    const float side = std::min(r.width, r.height);
    if (look.vector != SpriteLook::Vector::None) {
        // Our own glyph, square in the middle; coins and stars in gold, the rest in the face's ink.
        const float g = side * (look.gold() || inkIsFace ? 1.0f : 0.66f);
        // In a 100 by 60 box an ordinary glyph is 60 * 0.66 = 39.6 across and starts 30.2 from the
        // left.
        engine::Rect gr(r.x + (r.width - g) * 0.5f, r.y + (r.height - g) * 0.5f, g, g);
        engine::Color fill = inkIsFace ? face : engine::InkOn(face), rim = fill;
        // The sign, the disc and the car also count as gold(), so they have to be tested before
        // the general gold case.
        if (look.vector == SpriteLook::Vector::LimitSign) {
            fill = engine::Color(1, 1, 1, 1);
            rim = engine::Color(0.83f, 0.18f, 0.18f, 1);
        } else if (look.vector == SpriteLook::Vector::SpinDisc) {
            fill = engine::Color(1, 1, 1, 1);
            rim = pal::kGoldRim;
        } else if (look.vector == SpriteLook::Vector::CarSide) {
            // Its paint is the image's colour, red unless one is given.
            const bool tinted = !(face.r > 0.99f && face.g > 0.99f && face.b > 0.99f);
            fill = tinted ? face : engine::Color(0.86f, 0.16f, 0.13f, 1);
            rim = engine::Color(0.12f, 0.14f, 0.18f, 1);
        } else if (look.gold()) {
            // Near-white in all three channels counts as no tint, so an untinted coin is gold and
            // a tinted one gets a darker rim of its own colour.
            const bool tinted = !(face.r > 0.99f && face.g > 0.99f && face.b > 0.99f);
            fill = tinted ? face : pal::kGold;
            rim = tinted ? Scaled(face, 0.65f) : pal::kGoldRim;
        } else if (look.vector == SpriteLook::Vector::Pointer) {
            rim = Scaled(fill, 0.7f);
        }
        // The fixed colours above are opaque; taking the face's alpha lets the icon fade with its
        // image.
        fill.a = rim.a = face.a;
        Quad q = LocalQuad(p, gr, fill);
        q.shape = 4;
        // The enum's number is the program's glyph number, so reordering SpriteLook::Vector would
        // swap the pictures.
        q.glyph = static_cast<int>(look.vector);
        q.rimColor = rim;
        Emit(q);
        return;
    }
    if (!look.glyph) return;
    // Font pictures are rendered at their final pixel size: a side of 40 at 2 pixels per unit
    // gives 40 * 2 * 0.62 = 49.6, so 50.
    const int px = static_cast<int>(std::lround(side * unit * (inkIsFace ? 1.0f : 0.62f)));
    if (px < 4 || !text_.HasGlyph(look.glyph)) return;
    const TextCache::Entry* g = text_.Glyph(look.glyph, px);
    if (!g) return;
    // Dividing by unit turns pixels back into local units, which the axes multiply out again, so
    // under an even scale one texel covers one pixel.
    const float gw = static_cast<float>(g->width) / unit, gh = static_cast<float>(g->height) / unit;
    engine::Rect gr(r.x + (r.width - gw) * 0.5f, r.y + (r.height - gh) * 0.5f, gw, gh);
    engine::Color ink = inkIsFace ? face : engine::InkOn(face);
    ink.a = face.a;
    Quad gq = LocalQuad(p, gr, ink);
    gq.shape = 3;
    gq.texture = g->texture;
    Emit(gq);
}

// Picks the first case that fits: button, panel or pill, bare icon, gold glyph, then the plain
// shape. Returns how far, in local units, the content on top should move, which is 0 for anything
// but a button. A fully transparent image draws nothing.
float UiRenderer::DrawImage(const engine::Image& image, const Placement& p) {
    engine::Color c = TintFor(image);
    if (c.a <= 0) return 0;
    engine::Rect r = p.local;
    const SpriteLook& look = LookOf(image.sprite);
    if (image.preserveAspect && !image.sprite.empty()) {
        // The picture is loaded for its proportions only.
        if (auto pic = engine::Assets::Load<engine::Picture>(image.sprite);
            pic && pic->width > 0 && pic->height > 0) {
            float want = static_cast<float>(pic->width) / static_cast<float>(pic->height);
            if (r.width / std::max(r.height, 1e-6f) > want) {
                // Box too wide: a square picture in 200 by 100 becomes 100 wide, moved in by 50.
                float w = r.height * want;
                r = engine::Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
            } else {
                // Box too tall: a 2:1 picture in 100 by 200 becomes 50 high, moved up by 75.
                float h = r.width / want;
                r = engine::Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
            }
        }
    }
    const float unit = glm::length(p.axes * glm::vec2(1, 0));
    const bool filled = image.type == engine::ImageType::Filled;
    const bool round = look.shape == SpriteLook::Shape::Round;
    const float radius = round ? std::min(r.width, r.height) * 0.5f
                               : std::min(pal::kRadius, std::min(r.width, r.height) * 0.5f);

    if (engine::DrawsAsButton(image)) {
        // Shadow, the darker edge along the bottom and the face over it; a press sinks the face
        // onto the edge.
        const auto* widget = engine::WidgetOf(image);
        const bool down = widget && widget->isPointerDown() && widget->IsInteractable();
        // Capped at a tenth of the height so that low buttons keep most of their face: 30 high
        // gives at most 3.
        const float edge = std::min(pal::kEdge, r.height * 0.1f);
        if (!down) DrawShadow(p, r, radius);
        Quad base = LocalQuad(p, r, Scaled(c, kEdgeShade));
        base.shape = round ? 2 : 1;
        base.radiusPx = radius * unit;
        if (!down) Emit(base);
        // With a height of 60 and an edge of 6 the face spans 6 to 60 at rest and 0 to 54 when
        // pressed. Its centre moves from 30 to 33 or 27, which is the half edge returned below.
        const engine::Rect face(r.x, down ? r.y : r.y + edge, r.width, r.height - edge);
        Quad q = LocalQuad(p, face, c);
        q.shape = round ? 2 : 1;
        q.radiusPx = radius * unit;
        Emit(q);
        DrawIcon(look, p, face, c);
        return down ? -edge * 0.5f : edge * 0.5f;
    }
    if (!filled && (image.look == engine::ImageLook::Panel || image.look == engine::ImageLook::Pill)) {
        const float rr = image.look == engine::ImageLook::Pill ? std::min(r.width, r.height) * 0.5f : radius;
        // The shadow also lies beneath the panel, so it would show through a faint one.
        if (c.a > 0.5f) DrawShadow(p, r, rr);
        Quad q = LocalQuad(p, r, c);
        q.shape = 1;
        q.radiusPx = rr * unit;
        q.rimPx = pal::kRim * unit;
        q.rimColor = pal::kPanelRim;
        Emit(q);
        DrawIcon(look, p, r, c);
        return 0;
    }
    if (image.look == engine::ImageLook::Icon) {
        // The icon alone, at full size and in the image's own colour.
        DrawIcon(look, p, r, c, true);
        return 0;
    }
    // A coin or a star is its glyph alone, in gold.
    if (look.gold() && !filled) {
        DrawIcon(look, p, r, c);
        return 0;
    }
    Quad q = LocalQuad(p, r, c);
    // Only an empty sprite name has the Rectangle look, so it alone gets square corners.
    q.shape = look.shape == SpriteLook::Shape::Rounded ? 1 : round ? 2 : 0;
    q.radiusPx = radius * unit;
    if (filled) {
        // A method of 0 or more selects the filled program in Draw and keeps Emit from splitting
        // the shape.
        q.fillMethod = static_cast<int>(image.fillMethod);
        q.fillAmount = image.fillAmount;
        q.fillOrigin = image.fillOrigin;
        q.fillClockwise = image.fillClockwise;
    }
    Emit(q);
    if (!filled) DrawIcon(look, p, r, c);
    return 0;
}

// Remembers the fitted size per text and box, as fitting runs for each text in each frame. The key
// rounds the box to quarter pixels and the scale to thousandths, so a width of 100.1 at scale 1
// shares the entry of 100. The text comes last, after a line break the numbers cannot contain.
int UiRenderer::FittedPixels(const std::string& text, int fontSize, float boxWidth, float boxHeight,
                             float unit) {
    std::string key = std::to_string(fontSize) + ' ' + std::to_string(std::lround(boxWidth * unit * 4)) +
                      ' ' + std::to_string(std::lround(boxHeight * unit * 4)) + ' ' +
                      std::to_string(std::lround(unit * 1000)) + '\n' + text;
    if (auto it = fitted_.find(key); it != fitted_.end()) return it->second;
    // Texts that change every frame (timers, counters) would grow the table without end.
    if (fitted_.size() > 4096) fitted_.clear();
    const int px =
        engine::TextMetrics::FitPixelSize(text, static_cast<float>(fontSize), boxWidth, boxHeight, unit);
    fitted_.emplace(std::move(key), px);
    return px;
}

void UiRenderer::DrawText(const engine::Text& text, const Placement& p) {
    if (text.text.empty() || text.color.a <= 0) return;
    const float unit = glm::length(p.axes * glm::vec2(1, 0)); // pixels per local unit
    if (unit <= 0) return;
    const engine::Rect r = p.local;
    // Shrunk, then wrapped, to fit its box, as the screen audit measures it.
    const int px = FittedPixels(text.text, text.fontSize, r.width, r.height, unit);
    if (px < 2) return;
    // At least 1, because TextCache takes 0 as no wrapping at all.
    const int wrap = std::max(static_cast<int>(std::floor(r.width * unit)), 1);
    const TextCache::Align h = HorizontalOf(text.alignment);
    // The size above was fitted to the whole text, so letters do not change size while the text is
    // being typed out.
    std::string typed;
    if (text.visibleCharacters >= 0) {
        // The first characters only, whole code points.
        size_t end = 0;
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are passed over uncounted. For
        // "é!" (C3 A9 21) with 1 visible, the loop counts C3, skips A9 and stops at 21, so end is
        // 2.
        for (int n = 0; end < text.text.size(); ++end) {
            if ((static_cast<unsigned char>(text.text[end]) & 0xC0) == 0x80) continue;
            if (n++ == text.visibleCharacters) break;
        }
        typed = text.text.substr(0, end);
        // Nothing visible yet, which includes a count of 0.
        if (typed.find_first_not_of(" \t\r\n") == std::string::npos) return;
    }
    const TextCache::Entry* e = text_.Text(text.visibleCharacters >= 0 ? typed : text.text, px, wrap, h);
    if (!e) return;
    const float tw = static_cast<float>(e->width) / unit, th = static_cast<float>(e->height) / unit;
    float x = h == TextCache::Align::Left    ? r.x
              : h == TextCache::Align::Right ? r.xMax() - tw
                                             : r.x + (r.width - tw) * 0.5f;
    const int v = VerticalOf(text.alignment);
    // y runs upward, so top alignment measures down from yMax().
    float y = v == 2 ? r.yMax() - th : v == 0 ? r.y : r.y + (r.height - th) * 0.5f;
    Quad q = LocalQuad(p, engine::Rect(x, y, tw, th), TintFor(text));
    // Unturned text sits on whole pixels, so it stays sharp.
    if (std::fabs(q.axisX.y) < 1e-4f && std::fabs(q.axisY.x) < 1e-4f) q.origin = glm::round(q.origin);
    q.shape = 3;
    q.texture = e->texture;
    Emit(q);
}

// Draws the bar, the filled part over it and the knob on top, all along one axis: "along" is the
// slider's length and "across" its thickness, so one set of sums serves both orientations.
void UiRenderer::DrawSlider(const engine::Slider& slider, const Placement& p) {
    const engine::Rect r = p.local;
    const float t = slider.normalizedValue();
    const bool horizontal = slider.direction == engine::SliderDirection::LeftToRight ||
                            slider.direction == engine::SliderDirection::RightToLeft;
    const bool reversed = slider.direction == engine::SliderDirection::RightToLeft ||
                          slider.direction == engine::SliderDirection::TopToBottom;
    const float alpha = slider.IsInteractable() ? 1.0f : 0.5f;
    const float across = horizontal ? r.height : r.width, along = horizontal ? r.width : r.height;
    const float thick = across * 0.35f;
    auto band = [&](float from, float to) {
        // A stretch of the bar between two fractions of its length.
        if (horizontal)
            return engine::Rect(r.x + from * along, r.y + (across - thick) * 0.5f, (to - from) * along,
                                thick);
        return engine::Rect(r.x + (across - thick) * 0.5f, r.y + from * along, thick, (to - from) * along);
    };
    Quad track = LocalQuad(p, band(0, 1), Scaled(kTrack, 1, alpha));
    track.shape = 1;
    // Half the thickness in pixels, which makes the ends of the bar round.
    track.radiusPx = thick * glm::length(p.axes * glm::vec2(1, 0)) * 0.5f;
    Emit(track);
    // A reversed slider fills from the far end: a value of 0.3 covers 0.7 to 1, and the knob sits
    // at 0.7.
    const float a = reversed ? 1 - t : 0, b = reversed ? 1 : t;
    // An empty slider would give a fill of no length.
    if (b > a) {
        Quad fill = LocalQuad(p, band(a, b), Scaled(pal::kSecondary, 1, alpha));
        fill.shape = 1;
        fill.radiusPx = track.radiusPx;
        Emit(fill);
    }
    const float pos = reversed ? 1 - t : t;
    // A bar area 40 high has a track of 14 and a knob of 36. The knob is centred on the value, so
    // at either end half of it, 18, reaches past the rectangle.
    const float d = across * 0.9f;
    engine::Rect hr = horizontal
                          ? engine::Rect(r.x + pos * along - d * 0.5f, r.y + (across - d) * 0.5f, d, d)
                          : engine::Rect(r.x + (across - d) * 0.5f, r.y + pos * along - d * 0.5f, d, d);
    Quad handle = LocalQuad(p, hr, Scaled(kHandle, slider.isPointerDown() ? 0.85f : 1.0f, alpha));
    handle.shape = 2;
    Emit(handle);
}

// GL counts scissor boxes from the lower left, the same upward y as the layout.
void UiRenderer::SetClip(const Clip& c) {
    glScissor(c.x, c.y, c.w, c.h);
}

void UiRenderer::Emit(const Quad& q) {
    // A rounded rectangle (a button, a card, their shadows) is its plain colour everywhere but a
    // band along its edge: the inside goes as a plain rectangle, which the software renderer fills
    // several times faster than it works out the shape's edge, and only the band as the shape.
    const float w = glm::length(q.axisX), h = glm::length(q.axisY);
    // The band has to hold the corner, half the soft edge and the rim, plus a spare pixel. A
    // radius of 12 with no rim gives 13, so a 200 by 50 card is split (both exceed 26), with bx =
    // 0.065 and by = 0.26. Smaller shapes are drawn whole.
    const float band = std::max({q.radiusPx, 0.5f * std::max(q.softPx, 1.0f), q.rimPx + 0.5f}) + 1.0f;
    if (q.shape == 1 && q.fillMethod < 0 && w > 2 * band && h > 2 * band) {
        const float bx = band / w, by = band / h;
        // The inside, then the bottom and top strips at full width, then the sides between them.
        // The parts meet without overlapping; an overlap would blend a translucent colour twice
        // and show as a line. Together they count as one quad.
        Draw(q, 0, {bx, by, 1 - bx, 1 - by});
        Draw(q, 1, {0, 0, 1, by});
        Draw(q, 1, {0, 1 - by, 1, 1});
        Draw(q, 1, {0, by, bx, 1 - by});
        Draw(q, 1, {1 - bx, by, 1, 1 - by});
        ++quads_;
        return;
    }
    Draw(q, q.shape, {0, 0, 1, 1});
    ++quads_;
}

void UiRenderer::Draw(const Quad& q, int shape, const glm::vec4& part) {
    const bool filled = q.fillMethod >= 0;
    // Has to come first, since the uniforms below go to the program in use.
    Program* p = Use(shape, filled);
    // A plain opaque rectangle replaces what is under it: no need to read it back for blending.
    const bool blend = shape != 0 || filled || q.color.a < 0.999f;
    if (blend != blending_) {
        blending_ = blend;
        if (blend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
    }
    glUniform4f(p->part, part.x, part.y, part.z, part.w);
    glUniform2f(p->origin, q.origin.x, q.origin.y);
    glUniform2f(p->axisX, q.axisX.x, q.axisX.y);
    glUniform2f(p->axisY, q.axisY.x, q.axisY.y);
    glUniform4f(p->color, q.color.r, q.color.g, q.color.b, q.color.a);
    if (shape == 1 || shape == 2 || shape == 4)
        glUniform2f(p->sizePx, glm::length(q.axisX), glm::length(q.axisY));
    if (shape == 1) {
        // Sent even when zero, because the program keeps the values of the previous quad.
        glUniform1f(p->radiusPx, q.radiusPx);
        glUniform1f(p->rimPx, q.rimPx);
        glUniform1f(p->softPx, q.softPx);
        if (q.rimPx > 0) glUniform4f(p->rimColor, q.rimColor.r, q.rimColor.g, q.rimColor.b, q.rimColor.a);
    }
    if (shape == 4) {
        glUniform1i(p->glyph, q.glyph);
        glUniform4f(p->rimColor, q.rimColor.r, q.rimColor.g, q.rimColor.b, q.rimColor.a);
    }
    if (filled) {
        glUniform1i(p->fillMethod, q.fillMethod);
        glUniform1f(p->fillAmount, q.fillAmount);
        glUniform1i(p->fillOrigin, q.fillOrigin);
        glUniform1i(p->fillClockwise, q.fillClockwise ? 1 : 0);
    }
    // Quads without a texture leave the last one bound.
    if (q.texture) glBindTexture(GL_TEXTURE_2D, q.texture);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4); // see the corner order in the quad program
}

} // namespace sdl_gl
