// JsonNesting: the nesting limit every reader of a file from outside the program keeps to.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// No file of ours nests more than a handful of levels. The JSON library's writer, its copies and
// comparisons recurse once per level, so a file nested far deeper (an edited save, a bad download)
// could overflow the stack wherever it is next touched. Such a file is refused like an unreadable one.
inline constexpr std::size_t kMaxJsonNesting = 64;

// True when no array or object in `text` opens more than `limit` levels deep (the outermost value
// counts as one). Brackets inside strings do not count. It looks at the brackets only, before any
// parsing, so text that is not JSON at all can pass: the parser judges that.
bool JsonNestedWithin(std::string_view text, std::size_t limit = kMaxJsonNesting);

} // namespace engine
