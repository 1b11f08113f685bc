// The typed JSON reader: each value that does not fit its field is a fault at its path in the file,
// and the read gives the caller's fallback.
#include "engine/JsonReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::JsonFaults;
using engine::JsonIn;

// Reads one value out of `text` (an object) with `read`, returning the faults' lines.
template <class F>
std::vector<std::string> FaultsOf(const std::string& text, F read) {
    // The name given here becomes the start of each fault line.
    JsonFaults faults("lessons.json");
    std::optional<engine::JsonData> doc = engine::ParseJsonDocument(text, faults);
    // A document that was refused is never read, so the lines then hold just the reason for the
    // refusal.
    if (doc) read(JsonIn(*doc, faults));
    return faults.Lines();
}

TEST(JsonReader, AValueThatDoesNotFitIsAFaultAtItsPathAndReadsAsTheFallback) {
    struct Case {
        const char* text;
        std::string fault; // "" when the read fits
        float expected;
    };
    // The range must be checked before narrowing to float: 1e39 is above the largest float, about
    // 3.4e38. The last row steps through index 2 of an empty list and on to "x", so a chain of
    // lookups may go on past an absent value.
    const Case cases[] = {
        {R"({"lessons": [{}, {"checkpoints": [{}, {}, {"x": 2.5}]}]})", "", 2.5f},
        {R"({"lessons": [{}, {"checkpoints": [{}, {}, {"x": "2"}]}]})",
         "lessons.json: lessons[1].checkpoints[2].x: expected a number from -1000 to 1000", -7},
        // Beyond a float and beyond the field's range (the parser itself refuses 1e400).
        {R"({"lessons": [{}, {"checkpoints": [{}, {}, {"x": 1e39}]}]})",
         "lessons.json: lessons[1].checkpoints[2].x: expected a number from -1000 to 1000", -7},
        {R"({"lessons": [{}, {"checkpoints": [{}, {}, {"x": -1000.5}]}]})",
         "lessons.json: lessons[1].checkpoints[2].x: expected a number from -1000 to 1000", -7},
        // An absent value is the fallback without a word; an absent list item too.
        {R"({"lessons": [{}, {"checkpoints": [{}, {}, {}]}]})", "", -7},
        {R"({"lessons": [{}, {"checkpoints": []}]})", "", -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at 0, which no case expects, so a read that never ran would show up.
        float got = 0;
        auto lines = FaultsOf(c.text, [&](const JsonIn& j) {
            // The fallback comes first, then the lowest and highest value allowed.
            got = j["lessons"][1]["checkpoints"][2]["x"].Float(-7, -1000, 1000);
        });
        // Comparing the whole list also catches a second fault for the same value.
        EXPECT_EQ(lines, c.fault.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.fault});
        EXPECT_EQ(got, c.expected);
    }
}

TEST(JsonReader, WholeNumbersCountsAndChoicesAreCheckedBeforeTheyAreConverted) {
    struct Case {
        const char* value;
        std::string fault;
        int expected;
    };
    // These values would do harm if converted first: 4294967296 is 2^32, which cut to 32 bits
    // becomes 0 and would pass as in range. The fallback 9 differs from the good value 3, so the
    // two outcomes can't be confused.
    const Case cases[] = {
        {"3", "", 3},
        {"3.0", "", 3}, // a whole number written as a decimal
        {"3.5", "f.json: n: expected a whole number from 0 to 100", 9},
        {"-1", "f.json: n: expected a whole number from 0 to 100", 9},
        {"4294967296", "f.json: n: expected a whole number from 0 to 100", 9},
        {"18446744073709551615", "f.json: n: expected a whole number from 0 to 100", 9},
        {"1e300", "f.json: n: expected a whole number from 0 to 100", 9},
        {"true", "f.json: n: expected a whole number from 0 to 100", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        JsonFaults faults("f.json");
        // The value is pasted in as raw JSON, so "true" arrives as a boolean and not as a text.
        auto doc = engine::ParseJsonDocument(std::string(R"({"n": )") + c.value + "}", faults);
        ASSERT_TRUE(doc);
        // Count takes the fallback and the highest value; the lowest is 0, as the fault text
        // shows.
        EXPECT_EQ(JsonIn(*doc, faults)["n"].Count(9, 100), c.expected);
        EXPECT_EQ(faults.Lines(),
                  c.fault.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.fault});
    }

    // One document with a fault in each field: the reads go on after a fault, and the lines come
    // out in the order of the reads.
    auto lines =
        FaultsOf(R"({"kind": "ramp", "size": [1, 2], "tint": [0.5, 2, 0], "on": 1, "names": ["a", 3]})",
                 [](const JsonIn& j) {
                     EXPECT_EQ(j["kind"].OneOf({"turn", "signal"}, "turn"), "turn");
                     EXPECT_EQ(j["size"].Vec3(engine::Vector3(1), 10), engine::Vector3(1));
                     // One bad channel discards the whole colour: red is 1 from the white
                     // fallback, not the valid 0.5 in the file.
                     EXPECT_EQ(j["tint"].Colour(engine::Color::White()).r, 1);
                     EXPECT_TRUE(j["on"].Bool(true));
                     // A list of texts is treated differently: the bad item is reported and left
                     // out, and the good one stays.
                     EXPECT_EQ(j["names"].Strings(), std::vector<std::string>{"a"});
                     // Need makes absence itself a fault, where plain indexing would give the
                     // fallback in silence.
                     EXPECT_EQ(j.Need("index").Int(4), 4);
                 });
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "lessons.json: kind: \"ramp\" is not \"turn\" or \"signal\"",
                         "lessons.json: size: expected [x, y, z]",
                         "lessons.json: tint[1]: expected a number from 0 to 1",
                         "lessons.json: on: expected true or false",
                         "lessons.json: names[1]: expected a text",
                         "lessons.json: index: missing",
                     }));
}

TEST(JsonReader, ADocumentThatIsNotAnObjectOrNestsTooDeepIsRefusedWithTheReason) {
    // The deep case has balanced brackets, so its depth alone is the reason for refusing it. The
    // object adds one level to the 100 arrays.
    const std::pair<std::string, std::string> cases[] = {
        {"{ not json", "f.json: not valid JSON"},
        {"[1, 2]", "f.json: not a JSON object"},
        {"{\"x\": " + std::string(100, '[') + std::string(100, ']') + "}",
         "f.json: nested more than 64 levels deep"},
    };
    for (const auto& [text, fault] : cases) {
        JsonFaults faults("f.json");
        EXPECT_FALSE(engine::ParseJsonDocument(text, faults));
        EXPECT_EQ(faults.Lines(), std::vector<std::string>{fault});
    }
}

} // namespace
