/*
 * Low-level point access and whole-path edits for the beam editor. Each point is two bytes in the
 * show image: X at the pair's address plus 1 and Y at plus 2 for a scene. ReadPoint and WritePoint
 * are the only accessors. The button operations, the rotation, the pair copy and the pointer
 * search each walk the 0-based range from FirstScene to LastScene on the clamped pair, reading and
 * writing in place. Rotation goes through level offsets from the pad centre and back: FromCentre,
 * then Sinus and ToLevel.
 */
#include "show/XYPath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace orvi {
namespace {

constexpr long double DegToRad = std::numbers::pi_v<long double> / 180.0L;

// Scene base from RaschetAdr plus the pair offset; callers add 1 for X and 2 for Y.
std::size_t PointAdr(int pair, int scene) {
  return static_cast<std::size_t>(RaschetAdr(static_cast<std::uint8_t>(scene)) + pair);
}

// Offset of a level from the pad centre, which lies between levels 127 and 128; never 0.
long double FromCentre(std::uint8_t v) { return (v < 128 ? v - 128 : v - 127) / 128.0L; }

// A circle offset back to a level on the side of the centre it lies on.
std::uint8_t ToLevel(long double offset) {
  // Rounds up, then maps back onto the split centre: 0.3 gives c = 1 and level 128, -0.3 gives c =
  // 0 and level 127, and -1.5 gives c = -1 and level 127.
  const int c = static_cast<int>(std::ceil(offset));
  return static_cast<std::uint8_t>(c >= 0 ? 127 + c : 128 + c);
}

// Every level moves one toward the centre, the extreme levels 0 and 255 as well, so a figure that
// touches the pad's edge shrinks whole.
std::uint8_t Shrink(std::uint8_t v) {
  if (v < 127) return static_cast<std::uint8_t>(v + 1);
  if (v > 127) return static_cast<std::uint8_t>(v - 1);
  return v;
}

// Mirror of Shrink that stops at the edges: 0 and LevelMax stay, 127 becomes 126, 128 becomes 129.
std::uint8_t Grow(std::uint8_t v) {
  if (v <= 127 && v != 0) --v;
  if (v > 127 && v != LevelMax) ++v;
  return v;
}

PadPoint Apply(int op, PadPoint p) {
  switch (op) {
    // Shifts stop at 0 and LevelMax instead of wrapping the byte.
    case XYRight: if (p.x < LevelMax) ++p.x; break;
    case XYLeft: if (p.x > 0) --p.x; break;
    case XYUp: if (p.y < LevelMax) ++p.y; break;
    case XYDown: if (p.y > 0) --p.y; break;
    case XYMirrorX: p.x = static_cast<std::uint8_t>(LevelMax - p.x); break;
    case XYMirrorY: p.y = static_cast<std::uint8_t>(LevelMax - p.y); break;
    case XYShrink: p = {Shrink(p.x), Shrink(p.y)}; break;
    case XYGrow: p = {Grow(p.x), Grow(p.y)}; break;
    default: break;
  }
  return p;
}

}  // namespace

// Turns the 1-based operator range into indexes: from = 0 or 1 both give 0, and to is capped at
// the show's last scene.
int XYPath::FirstScene() const { return std::max(from - 1, 0); }
int XYPath::LastScene() const { return std::min(to - 1, SceneCount - 1); }
int XYPath::Pair() const { return std::clamp(pair, 0, XYPairMax); }

PadPoint ReadPoint(const ShowImage& show, int pair, int scene) {
  const std::size_t adr = PointAdr(pair, scene);
  return {show[adr + 1], show[adr + 2]};
}

void WritePoint(ShowImage& show, int pair, int scene, PadPoint p) {
  const std::size_t adr = PointAdr(pair, scene);
  show[adr + 1] = p.x;
  show[adr + 2] = p.y;
}

PadPoint Sinus(std::int32_t angle, std::uint8_t size) {
  const long double theta = static_cast<long double>(angle) * DegToRad;
  return {ToLevel(std::sin(theta) * size / 2.0L), ToLevel(std::cos(theta) * size / 2.0L)};
}

PadPoint RotateXY(std::uint8_t x, std::uint8_t y, std::int32_t angle) {
  const long double dx = FromCentre(x);
  const long double dy = FromCentre(y);
  const long double r = std::sqrt(dx * dx + dy * dy);
  // Direction clockwise from up, in degrees, from the point's own radius (also outside the
  // inscribed circle, so a corner keeps its direction); dy is never 0.
  const long double a = std::asin(std::clamp(dx / r, -1.0L, 1.0L)) / DegToRad;
  // asin only covers -90..90, so a point below the centre (dy < 0) is folded to 180 - a. Example:
  // dx = 0.5, dy = -0.5 gives a = 45 and a0 = 135.
  const long double a0 = dy > 0 ? a : 180.0L - a;
  // A radius past 1 (the corners reach about 1.414) is held at diameter 255, so the point lands on
  // the inscribed circle. Example: (255, 255) gives r ≈ 1.414, size 255, a0 = 45.
  const long double size = r <= 1.0L ? std::ceil(r * 255.0L) : 255.0L;
  return Sinus(static_cast<std::int32_t>(std::ceil(angle + a0)), static_cast<std::uint8_t>(size));
}

bool IsRepeatingOp(int op) {
  return op == XYRight || op == XYLeft || op == XYUp || op == XYDown || op == XYShrink || op == XYGrow;
}

void ButtonRepeat(ShowImage& show, const XYPath& path, int op) {
  const int p = path.Pair();
  for (int s = path.FirstScene(); s <= path.LastScene(); ++s) WritePoint(show, p, s, Apply(op, ReadPoint(show, p, s)));
}

void RotateArea(ShowImage& show, const XYPath& path, std::int32_t angle) {
  // Even a zero turn would round every point and pull the corners onto the circle, so 0 returns
  // before touching the path.
  if (angle == 0) return;
  const int p = path.Pair();
  for (int s = path.FirstScene(); s <= path.LastScene(); ++s) {
    const PadPoint pt = ReadPoint(show, p, s);
    WritePoint(show, p, s, RotateXY(pt.x, pt.y, angle));
  }
}

void CopyPairs(ShowImage& show, const XYPath& path, const std::array<int, 3>& targets,
               const std::array<bool, 3>& enabled) {
  const int p = path.Pair();
  for (int s = path.FirstScene(); s <= path.LastScene(); ++s) {
    // The source point is read before this scene's targets are written, and each write touches
    // scene s only. A target that equals the source or another target therefore never changes a
    // point still to be read.
    const PadPoint pt = ReadPoint(show, p, s);
    for (std::size_t k = 0; k < targets.size(); ++k)
      if (enabled[k]) WritePoint(show, std::clamp(targets[k], 0, XYPairMax), s, pt);
  }
}

std::optional<int> SearchScena(const ShowImage& show, const XYPath& path, int x, int y) {
  const int p = path.Pair();
  for (int s = path.FirstScene(); s <= path.LastScene(); ++s) {
    const PadPoint pt = ReadPoint(show, p, s);
    // Level bytes promote to int, so the difference can be negative before abs. The first scene in
    // range that matches wins.
    if (std::abs(pt.x - x) <= XYSearchRadius && std::abs(pt.y - y) <= XYSearchRadius) return s;
  }
  return std::nullopt;
}

}  // namespace orvi
