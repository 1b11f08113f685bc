// The nesting limit of files from outside: bracket depth counted outside strings, before parsing.
#include "engine/JsonNesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Nested(2) is "[[]]": balanced text whose greatest depth is exactly the argument.
std::string Nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonNesting, CountsOpeningBracketsOutsideStringsAgainstTheLimit) {
    struct Case {
        const char* name;
        std::string text;
        size_t limit;
        bool within;
    };
    // The limit itself is still within. After the escaped backslash the quote really closes the
    // string, so the object and two arrays make 3 against a limit of 2. Stray closers must not
    // take the count below zero: three closers would otherwise cancel the three openers after
    // them.
    const Case cases[] = {
        {"a flat object", R"({"a": 1, "b": "x"})", 1, true},
        {"an array in an object at the limit", R"({"a": [1, {"b": 2}]})", 3, true},
        {"one level over", R"({"a": [1, {"b": [2]}]})", 3, false},
        {"siblings do not add up", R"({"a": [1], "b": [2], "c": {"d": 3}})", 2, true},
        {"brackets inside a string", R"({"a": "[[[[{{{{"})", 1, true},
        {"an escaped quote keeps the string open", R"({"a": "\"[[[[{{"})", 1, true},
        {"an escaped backslash does not", R"({"a": "\\", "b": [[1]]})", 2, false},
        {"stray closers buy no depth", "]]]{[[", 2, false},
        {"a scalar", "42", 0, true},
        {"100,000 deep", Nested(100000), 64, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::JsonNestedWithin(c.text, c.limit), c.within) << c.name;
}

TEST(JsonNesting, TheSharedLimitIsSixtyFourLevels) {
    // Called without a limit, so this pair checks the default argument on both sides of its edge.
    EXPECT_TRUE(engine::JsonNestedWithin(Nested(engine::kMaxJsonNesting)));
    EXPECT_FALSE(engine::JsonNestedWithin(Nested(engine::kMaxJsonNesting + 1)));
}

} // namespace
