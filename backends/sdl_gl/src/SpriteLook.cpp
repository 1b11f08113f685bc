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

// Whole words of the name; the first word of the table that the name has wins. The code points are
// Material Design Icons' (the Debian font's CSS names them: close, replay, cog...).
const IconWord kIcons[] = {
    {"close", 0xF156},    {"cross", 0xF156},    {"exit", 0xF156},   {"cancel", 0xF156},
    {"replay", 0xF459},   {"restart", 0xF459},  {"retry", 0xF459},  {"reload", 0xF450},
    {"settings", 0xF493}, {"setting", 0xF493},  {"gear", 0xF493},   {"option", 0xF493},
    {"pause", 0xF3E4},    {"home", 0xF2DC},     {"music", 0xF387},  {"sound", 0xF57E},
    {"sfx", 0xF57E},      {"audio", 0xF57E},    {"volume", 0xF57E}, {"lock", 0xF33E},
    {"check", 0xF12C},    {"tick", 0xF12C},     {"done", 0xF12C},   {"warning", 0xF026},
    {"alert", 0xF026},    {"menu", 0xF35C},     {"info", 0xF2FC},   {"help", 0xF2D7},
    {"quiz", 0xF2D7},     {"camera", 0xF100},   {"view", 0xF100},   {"video", 0xF567},
    {"back", 0xF04D},     {"prev", 0xF04D},     {"next", 0xF054},   {"play", 0xF40A},
    {"start", 0xF40A},    {"left", 0xF04E},     {"right", 0xF055},  {"gift", 0xF2A1},
    {"daily", 0xF0EF},    {"reward", 0xF2A1},   {"spin", 0xF465},   {"trophy", 0xF538},
    {"car", 0xF10B},      {"garage", 0xF10B},   {"light", 0xF335},  {"lights", 0xF335},
    {"lamp", 0xF335},     {"store", 0xF110},    {"shop", 0xF110},   {"map", 0xF34D},
    {"timer", 0xF51B},    {"privacy", 0xF498},  {"rate", 0xF513},   {"paint", 0xF3D8},
    {"none", 0xF159},     {"unlocked", 0xF33F}, {"cruise", 0xF29A}, {"speed", 0xF29A},
    {"flag", 0xF23C},     {"finish", 0xF23C},   {"up", 0xF05E},     {"down", 0xF046},
    {"arrow", 0xF054},    {"parking", 0xF3E3},  {"horn", 0xF0E6},   {"navigation", 0xF390},
    {"power", 0xF425},
};

// The quiz's answer pictures ("Answer/horn") and the lessons' objective pictures ("Objective/stop"):
// what each answer or objective speaks of. Looked at only in names with the word "answer" or
// "objective", so their everyday words do not change other sprites.
const IconWord kAnswerIcons[] = {
    {"stop", 0xF3C3},     {"slow", 0xF4C5},         {"horn", 0xF0E6},        {"warning", 0xF026},
    {"parking", 0xF3E3},  {"end", 0xF0AD},          {"night", 0xF594},       {"city", 0xF146},
    {"flash", 0xF241},    {"fast", 0xF211},         {"right", 0xF055},       {"left", 0xF04E},
    {"pavement", 0xF583}, {"wait", 0xF51F},         {"detour", 0xF641},      {"dusk", 0xF59B},
    {"motorway", 0xF5F7}, {"subway", 0xF4DF},       {"hazard", 0xF026},      {"radio", 0xF439},
    {"car", 0xF10B},      {"pedestrian", 0xF583},   {"bus", 0xF0E7},         {"number", 0xF3A4},
    {"distance", 0xF46D}, {"timer", 0xF51B},        {"fuel", 0xF298},        {"look", 0xF0A5},
    {"mirror", 0xF208},   {"gauge", 0xF29A},        {"barrier", 0xF299},     {"bridge", 0xF618},
    {"reverse", 0xF54C},  {"bend", 0xF462},         {"road", 0xF461},        {"child", 0xF2E7},
    {"shorter", 0xF375},  {"longer", 0xF416},       {"same", 0xF1FC},        {"cap", 0xF53F},
    {"gloves", 0xF2C8},   {"order", 0xF05E},        {"information", 0xF2FD}, {"overtake", 0xF4E1},
    {"noentry", 0xF0AD},  {"giveway", 0xF4A1},      {"rest", 0xF4B2},        {"window", 0xF5B1},
    {"engine", 0xF425},   {"trafficlight", 0xF52B}, {"camera", 0xF100},      {"headlights", 0xF335},
    {"train", 0xF52C},    {"finish", 0xF23C},
};

// Words drawn by our own vector glyphs, looked at before the font's icons.
struct VectorWord {
    const char* word;
    SpriteLook::Vector vector;
};
const VectorWord kVectors[] = {
    {"coin", SpriteLook::Vector::Coin},
    {"cash", SpriteLook::Vector::Coin},
    {"money", SpriteLook::Vector::Coin},
    {"star", SpriteLook::Vector::Star},
    {"steering", SpriteLook::Vector::SteeringWheel},
    {"steer", SpriteLook::Vector::SteeringWheel},
    {"belt", SpriteLook::Vector::SeatBelt},
    {"seatbelt", SpriteLook::Vector::SeatBelt},
    {"wiper", SpriteLook::Vector::Wiper},
    {"wipers", SpriteLook::Vector::Wiper},
    {"pedal", SpriteLook::Vector::Pedal},
    {"accel", SpriteLook::Vector::Pedal},
    {"gas", SpriteLook::Vector::Pedal},
    {"brake", SpriteLook::Vector::Pedal},
    {"throttle", SpriteLook::Vector::Pedal},
    {"spin", SpriteLook::Vector::SpinDisc},
    {"spinner", SpriteLook::Vector::SpinDisc},
    {"pointer", SpriteLook::Vector::Pointer},
    {"limit", SpriteLook::Vector::LimitSign},
    {"ring", SpriteLook::Vector::Ring},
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
    for (const VectorWord& v : kVectors) {
        if (HasWord(words, v.word)) {
            look.vector = v.vector;
            break;
        }
    }
    // An indicator points the way of its side.
    if (HasWord(words, "indicator") || HasWord(words, "blinker"))
        look.vector = HasWord(words, "right") ? Vector::IndicatorRight : Vector::IndicatorLeft;
    if (look.vector != Vector::None) return look;
    if (HasWord(words, "answer") || HasWord(words, "objective"))
        for (const IconWord& i : kAnswerIcons)
            if (HasWord(words, i.word)) {
                look.glyph = i.glyph;
                return look;
            }
    // A car won is the car, not the gift it came in.
    if (HasWord(words, "reward") && HasWord(words, "car")) {
        look.vector = Vector::CarSide;
        return look;
    }
    for (const IconWord& i : kIcons) {
        if (HasWord(words, i.word)) {
            look.glyph = i.glyph;
            break;
        }
    }
    return look;
}

} // namespace sdl_gl
