#pragma once
// Checks on property-list bytes made before libplist parses them: libplist recurses as deep as
// the input nests when it reads a binary list and when it frees any tree, expands every shared
// object of a binary list once per reference, and stops the process on some keys. Each check
// answers what is wrong as the rest of a sentence that begins "the property list", or "" when
// the bytes may be handed to libplist.

#include <cstddef>
#include <string>

namespace plistscreen {

// The deepest nesting of arrays and dictionaries a property list may have.
inline constexpr int nestingLimit = 512;

std::string xmlProblem(const char* bytes, std::size_t size);
std::string binaryProblem(const unsigned char* bytes, std::size_t size);

} // namespace plistscreen
