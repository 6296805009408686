#include "editor/Primitives.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Gradient.h"
#include "platform/gfx/Shadow.h"
#include "platform/gfx/Text.h"

#include <array>

namespace orvane::editor {

void fill(const gfx::Path& path, unsigned colour, double alpha) {
    packed(colour, alpha).setFill();
    path.fill();
}

void gradient(const gfx::Path& path, unsigned top, unsigned bottom) {
    const gfx::Rect b = path.bounds();
    gfx::saveGraphicsState();
    path.addClip();
    gfx::Gradient(packed(top), packed(bottom))
        .drawFromTo({b.x + b.width / 2, b.y}, {b.x + b.width / 2, b.maxY()}, 0);
    gfx::restoreGraphicsState();
}

void border(gfx::Path& path, unsigned colour, double width, double alpha) {
    packed(colour, alpha).setStroke();
    path.setLineWidth(width);
    path.stroke();
}

void hardwareShadow(const gfx::Path& path, double blur, double drop) {
    gfx::saveGraphicsState();
    gfx::Shadow{gfx::Color::srgb(11 / 255.0, 9 / 255.0, 6 / 255.0, 0.78), blur, {1.0, -drop}}.set();
    fill(path, 0x181510, 1.0);
    gfx::restoreGraphicsState();
}

void caption(std::string_view text, double x, double y, double size, unsigned colour, double kern,
             bool serif, bool centred) {
    const gfx::Font font =
        gfx::Font::named(serif ? "Baskerville-Bold" : "AvenirNext-DemiBold", size)
            .value_or(gfx::Font::system(size, gfx::FontWeight::semibold));
    gfx::drawText(text, {x, y}, {font, packed(colour, 1.0), kern}, centred);
}

void engraved(std::string_view text, double x, double y, double size, double kern, bool centred) {
    struct Layer {
        double dy;
        unsigned colour;
    };
    // Shadow, highlight, then the face over both.
    constexpr std::array<Layer, 3> layers{{{-0.65, 0x211E15}, {0.65, 0x77705A}, {0, 0xDAC6A0}}};
    for (const Layer& l : layers) {
        caption(text, x, y + l.dy, size, l.colour, kern, false, centred);
    }
}

void screw(double x, double y, double r) {
    const double drop = r + 1.1;
    fill(gfx::Path::oval({x - drop, y + 1.5 - drop, 2 * drop, 2 * drop}), 0x14120C, 0.85);
    const gfx::Path head = gfx::Path::oval({x - r, y - r, 2 * r, 2 * r});
    gfx::saveGraphicsState();
    head.addClip();
    gradient(head, 0xB9AC92, 0x342B1E);
    material({x - r, y - r, 2 * r, 2 * r}, finish::screwHead, 1.0,
             gfx::CompositingOperation::sourceOver, FinishSource::hardware);
    gfx::restoreGraphicsState();
}

void material(gfx::Rect destination, gfx::Rect source, double fraction,
              gfx::CompositingOperation operation, FinishSource finish) {
    const FinishImages& images = finishImages();
    // The hardware's regions are small and drawn again and again, some at every redraw (the
    // switch bezel, the pivot cover); the chassis's are large and drawn once per panel picture.
    if (finish == FinishSource::hardware) {
        if (const gfx::ImagePiece* piece = images.hardwarePiece(source)) {
            piece->image->draw(destination,
                               finishRegion(piece->image->size(), source, piece->frameRect),
                               operation, fraction, gfx::Interpolation::high, gfx::Resampled::kept);
        }
    } else if (images.chassis) {
        images.chassis->draw(destination, finishRegion(images.chassis->size(), source), operation,
                             fraction, gfx::Interpolation::high, gfx::Resampled::discarded);
    }
}

} // namespace orvane::editor
