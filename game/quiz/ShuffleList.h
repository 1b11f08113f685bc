// ShuffleList: a random permutation of a list, drawn from the game's seeded random source.
#pragma once

#include <cstddef>
#include <vector>

class ShuffleList {
public:
    // A new list with the items in random order; the input is left as it is. Each remaining item
    // is equally likely to be drawn next.
    template <class T>
    static std::vector<T> ShuffleListItems(const std::vector<T>& inputList) {
        std::vector<T> original = inputList;
        std::vector<T> randomList;
        randomList.reserve(original.size());
        while (!original.empty()) {
            const int index = DrawIndex(static_cast<int>(original.size()));
            randomList.push_back(std::move(original[static_cast<size_t>(index)]));
            original.erase(original.begin() + index);
        }
        return randomList;
    }

    // A uniformly random index in [0, count).
    static int DrawIndex(int count);
};
