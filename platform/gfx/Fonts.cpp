#include "platform/gfx/Text.h"

#include <array>
#include <fontconfig/fontconfig.h>
#include <map>

namespace gfx {

namespace {

struct Substitute {
    std::string_view name;
    const char* family;
    FontWeight weight;
};

// The platform fonts the product names, and the Debian faces that stand in for them: a book
// serif heavy enough for the maker's name yet narrow enough for it to clear its nameplate's
// screws (the Baskerville revivals and Libertine's bold run under them; its semibold does not),
// and a geometric sans in its demi weight.
constexpr std::array<Substitute, 2> substitutes{{
    {"Baskerville-Bold", "Linux Libertine O", FontWeight::semibold},
    {"AvenirNext-DemiBold", "URW Gothic", FontWeight::semibold},
}};

bool installed(const char* family) {
    static std::map<std::string, bool> known;
    const auto found = known.find(family);
    if (found != known.end()) {
        return found->second;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool present = fonts && fonts->nfont > 0;
    if (fonts) {
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    known.emplace(family, present);
    return present;
}

} // namespace

std::optional<Font> Font::named(std::string_view name, double size) {
    for (const Substitute& s : substitutes) {
        if (s.name == name && installed(s.family)) {
            return Font{s.family, s.weight, size};
        }
    }
    return std::nullopt;
}

Font Font::system(double size, FontWeight weight) {
    return Font{"sans-serif", weight, size};
}

} // namespace gfx
