/*
 * Resolves names to installed font families. A name goes through the substitutes table to the
 * first entry whose family fontconfig lists. The system font is the generic sans-serif family at
 * the given weight.
 */
#include "platform/gfx/Text.h"

#include "platform/gfx/Faces.h"

#include <fontconfig/fontconfig.h>
#include <map>

namespace gfx {

namespace {

bool installed(const char* family) {
    // Remembers each family's answer, so fontconfig is asked about a family only once.
    static std::map<std::string, bool> known;
    const auto found = known.find(family);
    if (found != known.end()) {
        return found->second;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    // Present when fontconfig lists at least one font for the family.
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
    // Entries are tried in table order; a name with no installed match gives nullopt.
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
