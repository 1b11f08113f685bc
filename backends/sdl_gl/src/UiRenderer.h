// UiRenderer: draws the world's canvases over the picture — images, fill bars, texts, widget looks
// (buttons with an edge and a shadow, normal, hovered, pressed and sunk, disabled and faded; panels
// with a rim; icons; sliders), scroll views clipped to their viewport.
#pragma once

#include "GlProgram.h"
#include "SpriteLook.h"
#include "TextCache.h"

#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <array>
#include <string>
#include <unordered_map>

namespace engine {
class Entity;
class Graphic;
class Image;
class Slider;
class Text;
class World;
} // namespace engine

namespace sdl_gl {

class UiRenderer {
public:
    explicit UiRenderer(TextCache& text);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init(std::string* error);
    // Draws every active root canvas in drawing order into the bound framebuffer of this size.
    void Draw(engine::World& world, int screenWidth, int screenHeight);
    int lastQuadCount() const { return quads_; }

    // The colour a graphic is drawn in, from its widget's state (engine::DrawnColour).
    static engine::Color TintFor(const engine::Graphic& g);

private:
    // Local units of an element to screen pixels: screen = origin + axes * local.
    struct Placement {
        glm::vec2 origin{0, 0};
        glm::mat2 axes{1.0f};
        engine::Rect local;
    };
    struct Clip {
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct Quad {
        glm::vec2 origin;
        glm::vec2 axisX;
        glm::vec2 axisY;
        engine::Color color;
        int shape = 0;
        float radiusPx = 0;
        float rimPx = 0;
        engine::Color rimColor;
        float softPx = 1;
        int glyph = 0;
        int fillMethod = -1;
        float fillAmount = 1;
        int fillOrigin = 0;
        bool fillClockwise = true;
        GLuint texture = 0;
    };

    void Walk(const engine::Entity* e, const Placement& parent, const Clip& clip, engine::Vector2 screen);
    // Draws an image; returns how far its children move up (a raised button) or down (a sunk one).
    float DrawImage(const engine::Image& image, const Placement& p);
    // A kit shape: its shadow, then its face; the rim and the bottom edge as the look asks.
    void DrawShadow(const Placement& p, const engine::Rect& r, float radius);
    // The sprite's icon in the middle of r: in the ink that reads on `face`, or in `face` itself
    // when `inkIsFace` (an icon standing alone).
    void DrawIcon(const SpriteLook& look, const Placement& p, const engine::Rect& r,
                  const engine::Color& face, bool inkIsFace = false);
    void DrawText(const engine::Text& text, const Placement& p);
    void DrawSlider(const engine::Slider& slider, const Placement& p);
    // A quad covering a rectangle of local units.
    Quad LocalQuad(const Placement& p, const engine::Rect& r, const engine::Color& c) const;
    void Emit(const Quad& q);
    // Draws the part [x0, x1] x [y0, y1] of the quad's own 0..1 square.
    void Draw(const Quad& q, int shape, const glm::vec4& part);
    void SetClip(const Clip& c);
    const SpriteLook& LookOf(const std::string& sprite);

    // One program per quad kind: shape 0..4 times filled or not.
    static constexpr int kShapes = 5;
    struct Program {
        GlProgram program;
        GLint screen, origin, axisX, axisY, uvRect, part, color, sizePx, radiusPx, rimPx, rimColor, softPx,
            glyph, fillMethod, fillAmount, fillOrigin, fillClockwise, tex;
    };
    Program* Use(int shape, bool filled);

    TextCache& text_;
    Program programs_[2 * kShapes];
    Program* current_ = nullptr;
    bool blending_ = true;
    engine::Vector2 screen_{0, 0};
    GLuint vao_ = 0;
    int quads_ = 0;
    std::unordered_map<std::string, SpriteLook> looks_;
    // The size each text was fitted to its box at, keyed by the text, its size and its box in
    // pixels: worked out once, not every frame.
    std::unordered_map<std::string, int> fitted_;
    int FittedPixels(const std::string& text, int fontSize, float boxWidth, float boxHeight, float unit);
};

} // namespace sdl_gl
