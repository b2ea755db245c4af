// The channel graph: one channel's level over a block of scenes, drawn as bars, and the drawing
// tools that write it (arrow: one scene, line: a ramp between two scenes, pen: every scene from
// the mouse onwards). Plain C++; the page turns mouse events and bars into these calls.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "show/ShowMemory.h"

namespace orvi {

constexpr int GraphWidth = 512;
constexpr int GraphHeight = 256;
constexpr int GraphZoomMaxPosition = 3;
// Zoom position of the empty show: 32 scenes per screen.
constexpr int GraphZoomEmptyShow = 3;

// Half the width of one scene's column (a) and the scenes of one block (N); 2a * N = 512.
struct GraphZoom {
  std::int32_t HalfWidth = 1;
  std::int32_t ScenesPerScreen = SceneCount;
};

// The zoom table: position 0..3 gives a = 1, 2, 4, 8 and N = 256, 128, 64, 32. A position outside
// 0..3 counts as its nearest bound.
GraphZoom GraphZoomFor(int position);

// The smallest whole number not below 100 * level / 255.
std::uint8_t LevelToPercent(std::uint8_t level);

enum class GraphTool { Arrow, Line, Pen };

// The scene and level under a mouse position. X is limited to the drawing's 0..511 and Y to
// 0..255, so a drag that leaves the drawing stays in the block's edge column; a block above
// a - 1 counts as a - 1. The drawing takes its block the same way.
struct GraphPoint {
  int Scene = 0;
  std::uint8_t Level = 0;
};
GraphPoint GraphPointAt(GraphZoom zoom, int block, int x, int y);

// The tool's write at one point: arrow and line set `scene`, the pen sets every scene from
// `scene` to 255. A scene outside 0..255 writes nothing.
void GraphToolWrite(ShowImage& show, GraphTool tool, std::uint8_t channel, int scene, std::uint8_t level);

// The line tool's ramp between `anchor` and `scene`: both ends keep their levels and each scene
// between them takes the level of the straight line joining them, rounded to the nearest level.
// Equal or out-of-range scenes write nothing.
void GraphRamp(ShowImage& show, std::uint8_t channel, int anchor, int scene);

// What one drawing of the graph shows.
struct GraphView {
  GraphZoom Zoom;
  int Block = 0;
  std::uint8_t Channel = 1;
  int LastScene = 1;     // HdrLastScene; the column after it carries the end-of-show mark
  int CurrentScene = 0;  // the scene bar's position
  int Anchor = 1;        // the line tool's anchor
};

// Pixels 0xFFRRGGBB, row by row, 512 x 256.
using GraphCanvas = std::array<std::uint32_t, GraphWidth * GraphHeight>;

constexpr std::uint32_t GraphEmptyColor = 0xFF329696;   // RGB(50, 150, 150)
constexpr std::uint32_t GraphBarColor = 0xFFFFFF0A;     // RGB(255, 255, 10)
constexpr std::uint32_t GraphEndColor = 0xFF0000FF;     // blue
constexpr std::uint32_t GraphCurrentColor = 0xFF00FF00; // lime
constexpr std::uint32_t GraphAnchorColor = 0xFFFF0000;  // red

// Draws the block column by column: the empty part, the bar of the level, the end-of-show mark,
// the current-scene line and the anchor square, clipped to the canvas. Row 255 is not drawn.
void RenderGraph(const ShowImage& show, const GraphView& view, GraphCanvas& canvas);

}  // namespace orvi
