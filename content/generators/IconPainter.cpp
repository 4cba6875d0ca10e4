/*
 * Draws small icons in three ways. A cube icon works backwards from each icon pixel to the slanted
 * face that covers it and then to a tile pixel, a sprite icon resamples a flat tile, and a
 * furniture icon fills a list of rectangles and then rims the result. The cube and sprite paths
 * share Sample, which picks the nearest tile pixel without blending, so the pixel art keeps its
 * hard edges.
 */
#include "IconPainter.h"

#include <algorithm>
#include <vector>

namespace Tarrowind::Content {

namespace {

using Platform::Color32;

struct Point {
    float x;
    float y;
};

// A parallelogram from `origin` along `a` and `b`; maps an icon point to (s, t) in 0..1.
struct Face {
    // The edges are vectors from the origin, not corner points, and must not be parallel, or the
    // determinant in Map is zero.
    Point origin;
    Point a;
    Point b;
    float shade;

    bool Map(Point p, float& s, float& t) const {
        const float px = p.x - origin.x;
        const float py = p.y - origin.y;
        const float det = a.x * b.y - a.y * b.x;
        // Solves p - origin = s * a + t * b by Cramer's rule. For a full cube's top face, with
        // edges (14, -7) and (14, 7), the determinant is 196, and the offset (14, 0) to the middle
        // gives s = t = 0.5.
        s = (px * b.y - py * b.x) / det;
        t = (a.x * py - a.y * px) / det;
        return s >= 0 && s < 1 && t >= 0 && t < 1;
    }
};

Color32 Sample(const Canvas& tile, float s, float t) {
    // The clamp guards the far edge, where s just under 1 could round up to the tile's width.
    const int x = std::clamp(int(s * float(tile.Width())), 0, tile.Width() - 1);
    const int y = std::clamp(int(t * float(tile.Height())), 0, tile.Height() - 1);
    return tile.Get(x, y);
}

// A rectangle of one colour, in icon pixels.
struct Part {
    int x;
    int y;
    int width;
    int height;
    Color32 color;
};

constexpr Color32 Wood{168, 135, 82, 255};
constexpr Color32 WoodShadow{126, 98, 58, 255};
constexpr Color32 DarkWood{92, 63, 39, 255};
constexpr Color32 Iron{40, 40, 44, 255};
constexpr Color32 Metal{150, 156, 164, 255};
constexpr Color32 MetalShadow{110, 114, 122, 255};
// FillRect replaces pixels rather than blending, so a pane laid over a frame stays translucent
// instead of taking on the frame's colour.
constexpr Color32 Pane{190, 225, 245, 150};
constexpr Color32 Clay{184, 102, 64, 255};
constexpr Color32 ClayLight{210, 132, 90, 255};
constexpr Color32 Blanket{190, 54, 54, 255};
constexpr Color32 Pillow{236, 236, 228, 255};

// Order matters: later rectangles cover earlier ones, so handles and bars come after the panels
// they sit on. Each silhouette keeps at least two pixels clear at the icon's sides, which leaves
// room for the outline.
std::vector<Part> PartsOf(FurnitureShape shape) {
    switch (shape) {
        case FurnitureShape::Door:
            return {{9, 2, 14, 28, Wood},
                    {11, 4, 10, 10, WoodShadow},
                    {11, 16, 10, 12, WoodShadow},
                    {19, 16, 2, 2, Iron}};
        case FurnitureShape::MedievalDoor:
            return {{10, 2, 12, 2, DarkWood},
                    {9, 4, 14, 26, DarkWood},
                    {9, 8, 14, 2, Iron},
                    {9, 23, 14, 2, Iron},
                    {19, 15, 2, 3, Iron}};
        case FurnitureShape::MetalDoor:
            return {{9, 2, 14, 28, Metal}, {11, 5, 10, 6, Pane}, {11, 14, 10, 14, MetalShadow},
                    {10, 3, 1, 1, Iron},   {21, 3, 1, 1, Iron},  {10, 28, 1, 1, Iron},
                    {21, 28, 1, 1, Iron},  {19, 19, 2, 2, Iron}};
        case FurnitureShape::Window:
            return {{5, 5, 22, 22, Wood},
                    {7, 7, 18, 18, Pane},
                    {15, 7, 2, 18, Wood},
                    {7, 15, 18, 2, Wood}};
        case FurnitureShape::MedievalWindow:
            return {{9, 3, 14, 2, DarkWood}, {7, 5, 18, 24, DarkWood}, {9, 7, 14, 20, Pane},
                    {15, 7, 2, 20, Iron},    {9, 13, 14, 1, Iron},     {9, 20, 14, 1, Iron}};
        case FurnitureShape::Table:
            return {{3, 11, 26, 4, Wood},
                    {3, 15, 26, 1, WoodShadow},
                    {5, 16, 3, 13, WoodShadow},
                    {24, 16, 3, 13, WoodShadow}};
        case FurnitureShape::Chair:
            return {{9, 3, 14, 3, Wood},        {9, 6, 3, 12, Wood},  {20, 6, 3, 12, Wood},
                    {14, 6, 4, 12, WoodShadow}, {8, 17, 16, 3, Wood}, {9, 20, 3, 10, WoodShadow},
                    {20, 20, 3, 10, WoodShadow}};
        case FurnitureShape::Bed:
            return {{2, 8, 4, 20, Wood},       {26, 14, 4, 14, Wood}, {6, 19, 20, 6, WoodShadow},
                    {6, 15, 20, 4, Blanket},   {6, 13, 7, 3, Pillow}, {2, 28, 3, 2, WoodShadow},
                    {27, 28, 3, 2, WoodShadow}};
        case FurnitureShape::Vase1:
            return {{13, 6, 6, 2, ClayLight}, {14, 8, 4, 4, Clay},   {10, 12, 12, 4, Clay},
                    {8, 16, 16, 8, Clay},     {10, 24, 12, 4, Clay}, {11, 17, 3, 5, ClayLight}};
        case FurnitureShape::Vase2:
            return {{12, 2, 8, 2, ClayLight},
                    {13, 4, 6, 8, Clay},
                    {11, 12, 10, 14, Clay},
                    {12, 26, 8, 3, Clay},
                    {13, 14, 2, 9, ClayLight}};
        case FurnitureShape::Vase3:
            return {{8, 14, 16, 2, ClayLight},
                    {6, 16, 20, 6, Clay},
                    {8, 22, 16, 4, Clay},
                    {11, 26, 10, 3, Clay},
                    {9, 17, 4, 3, ClayLight}};
    }
    // A value outside the enumerators yields no parts, and so an empty icon.
    return {};
}

// A dark rim around the drawn pixels, one pixel wide.
void Outline(Canvas& icon) {
    // Neighbours are read from this copy. Reading the icon itself would take fresh rim pixels for
    // drawn ones and spread the rim right and down.
    const Canvas drawn = icon;
    for (int y = 0; y < drawn.Height(); ++y) {
        for (int x = 0; x < drawn.Width(); ++x) {
            if (drawn.Get(x, y).a != 0) {
                continue;
            }
            // Diagonals are left out, so the rim does not fill outer corners. The first drawn
            // neighbour, tried right, left, below, then above, decides the rim's colour.
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const Color32 neighbour = drawn.Get(x + dx, y + dy);
                if (neighbour.a != 0) {
                    Color32 rim = Shade(neighbour, 0.35f);
                    // Shade keeps alpha, so without this the rim beside a translucent pixel would
                    // be translucent too.
                    rim.a = 255;
                    icon.Set(x, y, rim);
                    break;
                }
            }
        }
    }
}

}  // namespace

Canvas PaintCubeIcon(const Canvas& top, const Canvas& side, float height) {
    // A lower block keeps its base and loses height from the top: at 0.5 the sides are 7 pixels
    // high and the top face drops by 7, so the front corner still ends at y = 16 + 7 + 7 = 30. The
    // height must be above 0, or the side faces collapse and cannot be mapped.
    const float sideHeight = 14.0f * height;
    const float drop = 14.0f - sideHeight;
    const Point left{2, 9 + drop};
    const Point back{16, 2 + drop};
    const Point right{30, 9 + drop};
    const Point front{16, 16 + drop};
    const Face faces[] = {
        {left, {back.x - left.x, back.y - left.y}, {front.x - left.x, front.y - left.y}, 1.0f},
        {left, {front.x - left.x, front.y - left.y}, {0, sideHeight}, 0.82f},
        {front, {right.x - front.x, right.y - front.y}, {0, sideHeight}, 0.64f},
    };
    Canvas icon(IconSize, IconSize);
    for (int y = 0; y < IconSize; ++y) {
        for (int x = 0; x < IconSize; ++x) {
            // Face 0 takes the top tile and the others the side tile, so the order of the array
            // counts. The first face that holds the pixel's centre wins.
            for (std::size_t f = 0; f < std::size(faces); ++f) {
                float s = 0;
                float t = 0;
                if (faces[f].Map({x + 0.5f, y + 0.5f}, s, t)) {
                    icon.Set(x, y, Shade(Sample(f == 0 ? top : side, s, t), faces[f].shade));
                    break;
                }
            }
        }
    }
    return icon;
}

Canvas PaintSpriteIcon(const Canvas& tile) {
    Canvas icon(IconSize, IconSize);
    for (int y = 0; y < IconSize; ++y) {
        for (int x = 0; x < IconSize; ++x) {
            icon.Set(x, y, Sample(tile, (x + 0.5f) / IconSize, (y + 0.5f) / IconSize));
        }
    }
    return icon;
}

Canvas PaintFurnitureIcon(FurnitureShape shape) {
    Canvas icon(IconSize, IconSize);
    for (const Part& part : PartsOf(shape)) {
        icon.FillRect(part.x, part.y, part.width, part.height, part.color);
    }
    // Must come last, since the rim follows the finished silhouette.
    Outline(icon);
    return icon;
}

}  // namespace Tarrowind::Content
