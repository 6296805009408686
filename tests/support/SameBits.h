#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace orvane::test {

// How many samples of two renders differ in their bits (a sample one has and the other lacks
// counts as differing): 0 when they are the same to the bit.
inline std::size_t differing(const std::vector<float>& a, const std::vector<float>& b) {
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t count = std::max(a.size(), b.size()) - common;
    for (std::size_t k = 0; k < common; ++k) {
        count += std::memcmp(&a[k], &b[k], sizeof(float)) != 0;
    }
    return count;
}

} // namespace orvane::test
