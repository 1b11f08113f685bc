// SpriteLook: the word tables.
#include "SpriteLook.h"

#include <cctype>
#include <string>
#include <vector>

namespace sdl_gl {
namespace {

// Turns a sprite name into a shape and a glyph by matching the words in the name against two fixed
// tables. ForName splits the name with Words and tests the table entries with HasWord: the round
// words can change the shape, then the icon table supplies the glyph. Nothing is kept between
// calls, so a name gives the same look each time.
struct IconWord {
    const char* word;
    uint32_t glyph;
};

// Whole words of the name; the first word of the table that the name has wins.
const IconWord kIcons[] = {
    {"close", 0x2715},   {"cross", 0x2715},  {"exit", 0x2715},    {"cancel", 0x2715},   {"replay", 0x21BB},
    {"restart", 0x21BB}, {"retry", 0x21BB},  {"reload", 0x21BB},  {"settings", 0x2699}, {"setting", 0x2699},
    {"gear", 0x2699},    {"option", 0x2699}, {"pause", 0x2016},   {"home", 0x2302},     {"music", 0x266B},
    {"sound", 0x266A},   {"sfx", 0x266A},    {"audio", 0x266A},   {"volume", 0x266A},   {"star", 0x2605},
    {"coin", 0x25CF},    {"cash", 0x25CF},   {"money", 0x25CF},   {"lock", 0x26BF},     {"check", 0x2713},
    {"tick", 0x2713},    {"done", 0x2713},   {"warning", 0x26A0}, {"alert", 0x26A0},    {"menu", 0x2630},
    {"info", 0x2139},    {"help", 0x2139},   {"camera", 0x25C9},  {"video", 0x25B6},    {"back", 0x25C0},
    {"prev", 0x25C0},    {"next", 0x25B6},   {"play", 0x25B6},    {"start", 0x25B6},    {"left", 0x25C0},
    {"right", 0x25B6},   {"accel", 0x25B2},  {"gas", 0x25B2},     {"brake", 0x25BC},    {"up", 0x25B2},
    {"down", 0x25BC},    {"arrow", 0x27A4},
};

// Words of a name: split at anything but letters and digits and where lower case meets upper case
// ("btnHome_2" is btn, home, 2), in lower case.
std::vector<std::string> Words(const std::string& name) {
    std::vector<std::string> out;
    std::string cur;
    for (size_t i = 0; i < name.size(); ++i) {
        // The cctype functions are undefined for negative values, which a plain char can hold for
        // non-ASCII bytes; hence the cast.
        unsigned char c = static_cast<unsigned char>(name[i]);
        bool boundary = !std::isalnum(c) ||
                        (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(name[i - 1]))) ||
                        (i > 0 && std::isdigit(c) != std::isdigit(static_cast<unsigned char>(name[i - 1])));
        // The finished word is stored before the current character is added, so a capital or digit
        // opens the next word and a separator is dropped. A run of capitals is not split:
        // "HUDIcon" gives the single word hudicon.
        if (boundary && !cur.empty()) {
            out.push_back(cur);
            cur.clear();
        }
        if (std::isalnum(c)) cur.push_back(static_cast<char>(std::tolower(c)));
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Accepts a plural in the name, so "coins" matches the table word coin. The reverse fails:
// "setting" does not match settings and needs its own entry.
bool HasWord(const std::vector<std::string>& words, const std::string& w) {
    for (const std::string& x : words)
        if (x == w || x == w + "s") return true;
    return false;
}

const char* const kRoundWords[] = {"circle", "round", "knob", "dot", "ring", "handle", "wheel", "steer"};

} // namespace

SpriteLook SpriteLook::ForName(const std::string& spriteName) {
    SpriteLook look;
    if (spriteName.empty()) return look;
    const std::vector<std::string> words = Words(spriteName);
    look.shape = Shape::Rounded;
    for (const char* w : kRoundWords)
        if (HasWord(words, w)) look.shape = Shape::Round;
    // Table order decides, not the order in the name: "play_back" gets the glyph of back, which
    // stands before play. With arrow last, "arrow_left" gets the glyph of left.
    for (const IconWord& i : kIcons) {
        if (HasWord(words, i.word)) {
            look.glyph = i.glyph;
            break;
        }
    }
    return look;
}

} // namespace sdl_gl
