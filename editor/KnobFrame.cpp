#include "editor/KnobFrame.h"

#include "editor/Primitives.h"
#include "editor/Shapes.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Gradient.h"
#include "platform/gfx/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace orvane::editor {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double cx = 32, cy = 32;

static_assert(facetColour(22) == 0x1B1711 && facetColour(78) == 0x534F49,
              "facets run from (27, 23, 17) to (83, 79, 73)");

// The scalloped skirt's radius at an angle on the knob: 18 lobes and a slight three-fold
// unevenness.
double skirtRadius(double phi) {
    return 27.1 + 1.48 * std::cos(18 * phi) + 0.21 * std::cos(3 * phi);
}

void drawSkirt(double theta) {
    gfx::Path skirt;
    for (int n = 0; n < 288; ++n) {
        const double phi = n * 2 * pi / 288;
        const gfx::Point p = onCircle(cx, cy, theta + phi, skirtRadius(phi));
        n == 0 ? skirt.moveTo(p) : skirt.lineTo(p);
    }
    skirt.close();
    fill(skirt, 0x181611, 1.0);
}

// Each lobe's two flanks, shaded by how squarely they face a light that stays put.
void drawFacets(double theta) {
    for (int g = 0; g < 18; ++g) {
        const double b = g * (2 * pi / 18);
        for (int s : {-1, 1}) {
            const double facing = std::max(0.0, std::cos(theta + b + 0.64 * s + 0.65));
            const int level = static_cast<int>(22 + (s < 0 ? 56 : 33) * facing * facing);
            const double a = s < 0 ? b - pi / 18 : b;
            const double e = s < 0 ? b : b + pi / 18;
            // The inner corners reach a little past the facet so neighbours overlap.
            gfx::Path facet;
            facet.moveTo(onCircle(cx, cy, theta + a - 0.005, 22));
            for (int m = 0; m <= 8; ++m) {
                const double phi = a + (e - a) * m * 0.125;
                facet.lineTo(onCircle(cx, cy, theta + phi, skirtRadius(phi)));
            }
            facet.lineTo(onCircle(cx, cy, theta + e + 0.005, 22));
            facet.close();
            fill(facet, facetColour(level), 1.0);
        }
    }
}

// Texture, tool marks and pointer, in coordinates turned with the knob about its centre.
void drawTurningParts(double theta) {
    gfx::Transform turn;
    turn.translate(cx, cy);
    turn.rotate(theta);
    turn.concat();
    material({-24, -24, 48, 48}, finish::knobCap, 0.84, gfx::CompositingOperation::sourceOver,
             FinishSource::hardware);
    strokeLine({-13, -8}, {-11, -9}, 0xB8A587, 0.51, 0.24);
    strokeLine({15, 7}, {16.2, 6.65}, 0x9C8B72, 0.52, 0.36);
    fill(gfx::Path::oval({-15.63, 7.87, 1.26, 1.26}), 0x908168, 0.27);
    strokeLine({0, -9}, {0, -23}, 0x100D09, 3.55, 1.0);
    strokeLine({0, -9}, {0, -23}, 0xC9B58E, 2.1, 1.0);
    strokeLine({-0.36, -11}, {-0.36, -22.3}, 0xEADDBE, 0.6, 0.77);
}

gfx::Path cap() {
    return gfx::Path::oval({7.7, 7.7, 48.6, 48.6});
}

void drawSheen() {
    const auto colour = [](int r, int g, int b, double a) {
        return gfx::Color::srgb(r / 255.0, g / 255.0, b / 255.0, a);
    };
    gfx::saveGraphicsState();
    cap().addClip();
    gfx::Gradient({{colour(235, 224, 198, 0.18), 0.0},
                   {colour(218, 201, 170, 0.04), 0.26},
                   {colour(20, 17, 9, 0.0), 0.48},
                   {colour(11, 9, 5, 0.44), 1.0}})
        .drawFromTo({15.854364, 11.620637}, {47.555839, 51.570791}, 0);
    gfx::restoreGraphicsState();
}

void drawCapShade() {
    gradient(cap(), 0x37332A, 0x110F0B);
}

// The cap's shading and its sheen do not turn. Each is drawn once per pixel scale and laid over
// every frame; each is one gradient painted through the cap's edge, so the pixels are the same as
// painting it into the frame.
struct FixedLayers {
    std::shared_ptr<gfx::Image> capShade = layer(drawCapShade);
    std::shared_ptr<gfx::Image> sheen = layer(drawSheen);

    static std::shared_ptr<gfx::Image> layer(void (*draw)()) {
        return gfx::Image::withHandler(knobImageSize, [draw](gfx::Rect) {
            draw();
            return true;
        });
    }
};

const FixedLayers& fixedLayers() {
    static const FixedLayers layers;
    return layers;
}

void drawLayer(const gfx::Image& layer) {
    layer.draw({0, 0, knobImageSize.width, knobImageSize.height});
}

// Fixed highlights along the rim: a glint at the upper left and a faint lower reflection.
void drawRimLights() {
    for (int i = 0; i < 24; ++i) {
        const double alpha = -1.02 + 0.061 * i;
        strokeLine(onCircle(cx, cy, alpha, 23.65), onCircle(cx, cy, alpha + 0.063, 23.65), 0xDEC7A0,
                   0.98, 0.09 + 0.24 * std::sin((i + 0.5) * pi / 24));
    }
    for (int i = 0; i < 10; ++i) {
        const double alpha = 2.45 + 0.08 * i;
        strokeLine(onCircle(cx, cy, alpha, 24.1), onCircle(cx, cy, alpha + 0.085, 24.1), 0x9D8B69,
                   0.7, 0.25);
    }
}

// Filled one frame at a time as positions are first drawn; never emptied.
std::unordered_map<std::uint32_t, std::shared_ptr<gfx::Image>>& frames() {
    static std::unordered_map<std::uint32_t, std::shared_ptr<gfx::Image>> cache;
    return cache;
}

} // namespace

std::uint32_t knobFrameIndex(float position) {
    position = position > 1 ? 1 : position < 0 ? 0 : position;
    return static_cast<std::uint32_t>(std::lround(position * 180.0f));
}

double knobFrameRotation(std::uint32_t frame) {
    return ((frame * 270.0) / 180.0 - 135.0) * pi / 180.0;
}

void drawKnob(double theta) {
    drawSkirt(theta);
    drawFacets(theta);
    drawLayer(*fixedLayers().capShade);
    gfx::Path edge = cap();
    gfx::saveGraphicsState();
    edge.addClip();
    drawTurningParts(theta);
    gfx::restoreGraphicsState();
    drawLayer(*fixedLayers().sheen);
    border(edge, 0x090806, 0.8, 0.82);
    drawRimLights();
}

std::shared_ptr<gfx::Image> knobFrame(float position) {
    const std::uint32_t k = knobFrameIndex(position);
    std::shared_ptr<gfx::Image>& image = frames()[k];
    if (!image) {
        const double theta = knobFrameRotation(k);
        image = gfx::Image::withHandler(knobImageSize, [theta](gfx::Rect) {
            drawKnob(theta);
            return true;
        });
    }
    return image;
}

std::size_t knobFramesMade() {
    return frames().size();
}

std::size_t knobFrameBytes() {
    std::size_t total = fixedLayers().capShade->bytes() + fixedLayers().sheen->bytes();
    for (const auto& [k, image] : frames()) {
        total += image->bytes();
    }
    return total;
}

} // namespace orvane::editor
