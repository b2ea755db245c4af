// The beam editor's figure generators: each fills the path of the edited pair with one point per
// scene of the range, from the figure size and the figure option. Plain C++.
#pragma once

#include "show/ShowMemory.h"
#include "show/XYPath.h"

namespace orvi {

enum class XYFigure { Line, Triangle, Rectangle, Cross, Snake, Circle, Eight, FourCircles, Spiral };

constexpr int XYFigureSizeMin = 20;
constexpr int XYFigureSizeMax = 250;
constexpr int XYFigureOptionMax = 10;

// Writes `figure` of size `size` (20..250) and option `option` (0..10) over the path's scenes.
// Scenes outside the range are never written: a figure whose sides need more scenes than the
// range has is cut at its last scene, and the figures that spread over the range's length
// (snake and the circles) write nothing on a range of one scene.
void MakeXYFigure(ShowImage& show, const XYPath& path, XYFigure figure, int size, int option);

}  // namespace orvi
