// The beam editor's path: the points of one channel pair over a range of scenes, and the
// operations on the whole path (shift, mirror, shrink, grow, rotation, copy into other pairs).
// Plain C++; the page "Редактор луча" is a thin window over it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "show/ShowMemory.h"

namespace orvi {

constexpr int XYPairMax = 253;    // channel pair offset P: X on P + 1, Y on P + 2
constexpr int XYNoScene = 300;    // "no scene under the pointer"
constexpr int XYSearchRadius = 3; // levels around the pointer that pick a point

// One pair over scenes from..to as the operator numbers them (1-based, both included).
struct XYPath {
  int pair = 0;
  int from = 1;
  int to = 32;

  // 0-based scene indexes of the range, kept inside the show; empty when from > to.
  int FirstScene() const;
  int LastScene() const;
  int Pair() const;
};

struct PadPoint {
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  bool operator==(const PadPoint&) const = default;
};

PadPoint ReadPoint(const ShowImage& show, int pair, int scene);
// Stores the two bytes as they are (no limiting needed: they already are levels).
void WritePoint(ShowImage& show, int pair, int scene, PadPoint p);

// The point at `angle` whole degrees (0 up, clockwise) on a circle of diameter `size` about the pad
// centre; both levels lie in 1..255.
PadPoint Sinus(std::int32_t angle, std::uint8_t size);
// (x, y) turned by `angle` degrees clockwise about the pad centre. A point outside the inscribed
// circle keeps its own direction and lands on the circle.
PadPoint RotateXY(std::uint8_t x, std::uint8_t y, std::int32_t angle);

// Point operations of the shift, mirror and size buttons.
enum XYOp : int {
  XYRight = 1,
  XYLeft = 2,
  XYUp = 3,
  XYDown = 4,
  XYMirrorX = 5,
  XYMirrorY = 6,
  XYShrink = 7,
  XYGrow = 8,
};
// Whether `op` is one that repeats while its button is held (shift and size).
bool IsRepeatingOp(int op);
// Applies `op` to every point of the path; any other value changes nothing.
void ButtonRepeat(ShowImage& show, const XYPath& path, int op);
// Turns every point of the path by `angle` degrees clockwise (0 leaves the path alone).
void RotateArea(ShowImage& show, const XYPath& path, std::int32_t angle);
// Copies the points of the path into each target pair whose flag is set, scene by scene, targets in
// order; targets may overlap the source or each other.
void CopyPairs(ShowImage& show, const XYPath& path, const std::array<int, 3>& targets,
               const std::array<bool, 3>& enabled);

// The lowest scene of the path whose point lies within 3 levels of (x, y) on both axes.
std::optional<int> SearchScena(const ShowImage& show, const XYPath& path, int x, int y);

}  // namespace orvi
