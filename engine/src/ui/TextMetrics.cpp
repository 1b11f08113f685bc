// TextMetrics: DejaVu Sans Bold's advance widths and SDL_ttf's way of wrapping, for measuring texts.
#include "engine/ui/TextMetrics.h"

#include "engine/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Measures text without drawing it, from a table of glyph widths in font units. UTF-8 is decoded
// to code points, each is given a width rounded to whole pixels, and LayoutPixels breaks the row
// into lines. FitPixelSize tries sizes through that layout until the text fits its box, and
// InkRect combines both with the text's placement and alignment to tell where the lines lie on
// screen. No state is kept between calls.
constexpr int kUnitsPerEm = 2048;
// 2384 units, a little more than one em: at 20 pixels this is 23.28, which LinePixels rounds up to
// 24.
constexpr int kLineUnits = 1901 + 483; // ascender + descender, no line gap

// Advance widths of the printable ASCII characters, space (32) to tilde (126), in font units.
constexpr int kAscii[95] = {
    713,  934,  1067, 1716, 1425, 2052, 1786, 627,  936,  936,  1071, 1716, 778,  850,  778,  748,
    1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 819,  819,  1716, 1716, 1716, 1188,
    2048, 1585, 1561, 1503, 1700, 1399, 1399, 1681, 1714, 762,  762,  1587, 1305, 2038, 1714, 1741,
    1501, 1741, 1577, 1475, 1397, 1663, 1585, 2259, 1579, 1483, 1485, 936,  748,  936,  1716, 1024,
    1024, 1382, 1466, 1214, 1466, 1389, 891,  1466, 1458, 702,  702,  1362, 702,  2134, 1458, 1407,
    1466, 1466, 1010, 1219, 979,  1458, 1335, 1892, 1321, 1335, 1192, 1458, 748,  1458, 1716};

// The few others the game's texts use.
constexpr std::pair<char32_t, int> kOthers[] = {
    {0xA0, 713},    {0xA3, 1425},   {0xB0, 1024},  {0xB7, 778},    {0xD7, 1716},   {0xE9, 1389},
    {0x2013, 1024}, {0x2014, 2048}, {0x2019, 778}, {0x2022, 1309}, {0x2026, 2048}, {0x20AC, 1425}};

// Stands in for a character that is in neither table, the replacement character included.
constexpr int kDigitUnits = 1425;

// Line breaks take no width and a tab is as wide as a space.
int AdvanceUnits(char32_t c) {
    if (c == '\n' || c == '\r') return 0;
    if (c >= 32 && c <= 126) return kAscii[c - 32];
    if (c == '\t') return kAscii[0];
    for (const auto& [code, units] : kOthers)
        if (code == c) return units;
    return kDigitUnits;
}

// Rounds each character by itself, so a width is a sum of whole pixels: 'A' at 20 pixels is 1585 *
// 20 / 2048 = 15.48, thus 15, and two of them are 30, not 31.
int AdvancePixels(char32_t c, int pixelSize) {
    return static_cast<int>(std::lround(static_cast<double>(AdvanceUnits(c)) * pixelSize / kUnitsPerEm));
}

// Decodes UTF-8; a broken sequence reads as one replacement character per byte.
std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The number of continuation bytes the lead byte announces; -1 marks a byte that cannot
        // start a sequence.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // Also catches a sequence cut short by the end of the text, so the loop below never reads
        // past it.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: five, four or three for sequences of two, three
        // or four bytes. For C3 A9 this leaves 3, and the loop makes it 3 * 64 + 0x29 = 0xE9.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so a good character right after a broken one is still
            // read.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Encodes the half-open range from..to. A byte that Decode could not read comes out as the three
// bytes of the replacement character, so lines need not match the input byte for byte.
std::string Encode(const std::vector<char32_t>& cs, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) {
        const char32_t c = cs[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A no-break space (0xA0) is not in this list, so it holds its words together.
bool IsBreak(char32_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

int WidthOf(const std::vector<char32_t>& cs, size_t from, size_t to, int pixelSize) {
    int w = 0;
    for (size_t i = from; i < to; ++i)
        w += AdvancePixels(cs[i], pixelSize);
    return w;
}

} // namespace

int TextMetrics::PixelSize(float fontSize, float scale) {
    return static_cast<int>(std::lround(fontSize * scale));
}

int TextMetrics::LinePixels(int pixelSize) {
    return static_cast<int>(std::ceil(static_cast<double>(kLineUnits) * pixelSize / kUnitsPerEm));
}

// Does not split lines: a line break adds nothing, and the result is the sum over the whole
// string.
int TextMetrics::WidthPixels(std::string_view utf8, int pixelSize) {
    const std::vector<char32_t> cs = Decode(utf8);
    return WidthOf(cs, 0, cs.size(), pixelSize);
}

TextLayout TextMetrics::Layout(std::string_view utf8, float fontSize, float wrapWidth, float scale) {
    if (utf8.empty() || scale <= 0) return {};
    // In LayoutPixels a wrap of 0 means no wrapping, so a very narrow but positive width is raised
    // to 1 pixel to keep it from turning wrapping off.
    const int wrap = wrapWidth > 0 ? std::max(static_cast<int>(std::floor(wrapWidth * scale)), 1) : 0;
    TextLayout out = LayoutPixels(utf8, PixelSize(fontSize, scale), wrap);
    // The layout is made in whole pixels and only then scaled back, so line breaks are those of
    // the real pixel size.
    out.width /= scale;
    out.height /= scale;
    return out;
}

TextLayout TextMetrics::LayoutPixels(std::string_view utf8, int px, int wrap) {
    TextLayout out;
    if (utf8.empty()) return out;
    const std::vector<char32_t> cs = Decode(utf8);
    int widest = 0;
    auto addLine = [&](size_t from, size_t to) {
        // A line keeps the spaces it broke after, but they show nothing.
        size_t end = to;
        while (end > from && IsBreak(cs[end - 1]))
            --end;
        // The widest line is measured without its trailing spaces, though those spaces do count
        // towards the fit below.
        widest = std::max(widest, WidthOf(cs, from, end, px));
        out.lines.push_back(Encode(cs, from, end));
    };

    size_t i = 0;
    while (i < cs.size()) {
        // How many characters of what is left fit the width (at least one, so a line always moves on).
        size_t fit = cs.size() - i;
        if (wrap > 0) {
            int w = 0;
            size_t n = 0;
            while (i + n < cs.size()) {
                const int next = w + AdvancePixels(cs[i + n], px);
                if (next > wrap) break;
                w = next;
                ++n;
            }
            fit = std::max<size_t>(n, 1);
        }
        // afterBreak is the index just past the last break character seen on this line, the place
        // to go back to if the width runs out inside a word.
        size_t j = i, afterBreak = 0;
        bool hardBreak = false;
        while (j < cs.size()) {
            const char32_t c = cs[j++];
            // Without wrapping, only real line breaks matter; spaces and tabs are places to break
            // just when there is a width to keep.
            if (wrap > 0 ? IsBreak(c) : (c == '\n' || c == '\r')) {
                afterBreak = j;
                // In "\r\n" the '\r' is passed over and the '\n' ends the line, so the pair makes
                // one break and not two.
                if (c == '\n' || (c == '\r' && (j >= cs.size() || cs[j] != '\n'))) {
                    hardBreak = true;
                    break;
                }
            }
            if (j - i == fit) break;
        }
        // When the width ran out before the text did, the line ends after its last break: "aaa
        // bbb" with room for 5 characters stops at j = 5, goes back to 4, and "bbb" starts the
        // next line. A word with no break before it is cut where the width ends.
        if (!hardBreak && afterBreak > i && j < cs.size()) j = afterBreak;
        addLine(i, j);
        i = j;
    }
    const int lines = static_cast<int>(out.lines.size());
    out.width = static_cast<float>(widest);
    // Empty lines count in the height: "a\n\nb" is three lines. A line break at the very end adds
    // none.
    out.height = static_cast<float>(lines * LinePixels(px));
    return out;
}

// Tries sizes from large to small, first without wrapping down to three quarters of the full size,
// then wrapped from full size down to half. For a full size of 40 that is 40 to 30 unwrapped, then
// 40 to 20 wrapped. A slightly smaller text on its own lines is thus preferred to a larger wrapped
// one.
int TextMetrics::FitPixelSize(std::string_view utf8, float fontSize, float boxWidth, float boxHeight,
                              float scale) {
    const int full = PixelSize(fontSize, scale);
    if (utf8.empty() || scale <= 0 || full <= 6) return full;
    const int boxW = std::max(static_cast<int>(std::floor(boxWidth * scale)), 1);
    // Half a pixel of slack, since line heights are whole pixels and a scaled box height often is
    // not.
    const float boxH = boxHeight * scale + 0.5f;
    const std::vector<char32_t> cs = Decode(utf8);
    // The widest word decides whether wrapping keeps words whole.
    auto widestWord = [&](int px) {
        int widest = 0, w = 0;
        for (char32_t c : cs) {
            if (IsBreak(c)) {
                w = 0;
                continue;
            }
            w += AdvancePixels(c, px);
            widest = std::max(widest, w);
        }
        return widest;
    };
    auto unwrappedFits = [&](int px) {
        const TextLayout l = LayoutPixels(utf8, px, 0);
        return l.width <= static_cast<float>(boxW) && l.height <= boxH;
    };
    if (unwrappedFits(full)) return full;
    const int threeQuarters = std::max(6, static_cast<int>(std::ceil(full * 0.75f)));
    for (int px = full - 1; px >= threeQuarters; --px)
        if (unwrappedFits(px)) return px;
    const int half = std::max(6, static_cast<int>(std::ceil(full * 0.5f)));
    int tallEnough = 0;
    for (int px = full; px >= half; --px) {
        if (LayoutPixels(utf8, px, boxW).height > boxH) continue;
        if (widestWord(px) <= boxW) return px;
        // Remembers the largest size whose height fits although a word would be cut, while the
        // search goes on for a smaller one that keeps words whole.
        if (!tallEnough) tallEnough = px;
    }
    // When no size is low enough the result is half the full size, and the layout may then be
    // taller than the box.
    return tallEnough ? tallEnough : half;
}

Rect TextMetrics::InkRect(const Text& text, Vector2 screenSize, TextLayout* layout) {
    const Entity* e = text.entity();
    float canvasScale = 1;
    const Vector2 canvasSize = RectTransform::CanvasSizeOf(e, screenSize, &canvasScale);
    const RectTransform::Placement p = RectTransform::PlacementOf(e, canvasSize);
    // Screen pixels per local unit of the text. The absolute value keeps a mirrored text
    // measurable.
    const float unit = canvasScale * std::fabs(p.scale.x);
    const Rect box = RectTransform::ScreenRectOf(e, screenSize);
    // Nothing to measure: the result is an empty rectangle at the box's centre, and the caller's
    // layout is reset so that it holds no earlier text's lines.
    if (unit <= 0 || text.text.empty()) {
        if (layout) *layout = {};
        return Rect(box.center().x, box.center().y, 0, 0);
    }
    const int px =
        FitPixelSize(text.text, static_cast<float>(text.fontSize), p.local.width, p.local.height, unit);
    // Must be the same width FitPixelSize worked with, or the chosen size would be laid out with
    // other line breaks than the ones it was tested on.
    const int wrap = std::max(static_cast<int>(std::floor(p.local.width * unit)), 1);
    const TextLayout l = LayoutPixels(text.text, px, wrap);
    const float w = l.width, h = l.height;
    if (layout) *layout = l;

    // Starts centred on both axes, and the two switches move it only for the side alignments. The
    // result is not cut to the box: a centred text that is too tall sticks out equally above and
    // below.
    float x = box.center().x - w * 0.5f;
    float y = box.center().y - h * 0.5f;
    switch (text.alignment) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
        x = box.xMin();
        break;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
        x = box.xMax() - w;
        break;
    default:
        break;
    }
    switch (text.alignment) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight:
        // y grows upwards, so an upper alignment hangs the lines from yMax and a lower one stands
        // them on yMin.
        y = box.yMax() - h;
        break;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
        y = box.yMin();
        break;
    default:
        break;
    }
    return Rect(x, y, w, h);
}

} // namespace engine
