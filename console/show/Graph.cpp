/*
 * Draws one channel's levels over a block of scenes as bars on a 512 x 256 canvas, and turns mouse
 * positions and tools back into level writes. The zoom gives a column half-width a and N scenes
 * per block with 2aN = 512; block times N is the first scene shown, and drawing and hit-testing
 * clamp the block alike through BlockOf. Scenes are narrowed to a byte for DataRead and DataWrite,
 * so the writers check the range first.
 */
#include "show/Graph.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>


namespace orvi {
namespace {

constexpr int LastSceneIndex = SceneCount - 1;

// Checked before the narrowing to uint8_t, so scene 256 never wraps to scene 0.
bool IsScene(int scene) { return scene >= 0 && scene <= LastSceneIndex; }

// The block bar never stands above a - 1; a stale position is taken as its bound.
int BlockOf(GraphZoom zoom, int block) { return std::clamp(block, 0, zoom.HalfWidth - 1); }

std::uint8_t Level(const ShowImage& show, int scene, std::uint8_t channel) {
  return DataRead(show, static_cast<std::uint8_t>(scene), channel);
}

void SetLevel(ShowImage& show, int scene, std::uint8_t channel, int level) {
  DataWrite(show, static_cast<std::uint8_t>(scene), channel, level);
}

// Fills (x0, y0) to (x1, y1), right and bottom edges exclusive, clipped to the canvas.
void Fill(GraphCanvas& canvas, int x0, int y0, int x1, int y1, std::uint32_t color) {
  x0 = std::clamp(x0, 0, GraphWidth);
  y0 = std::clamp(y0, 0, GraphHeight);
  x1 = std::min(x1, GraphWidth);
  y1 = std::min(y1, GraphHeight);
  // std::max keeps the row's end at or after its start, so a box whose right edge lies left of its
  // left edge fills nothing.
  for (int y = y0; y < y1; ++y)
    std::fill(canvas.begin() + y * GraphWidth + x0, canvas.begin() + y * GraphWidth + std::max(x0, x1), color);
}

}  // namespace

GraphZoom GraphZoomFor(int position) {
  const int p = std::clamp(position, 0, GraphZoomMaxPosition);
  const std::int32_t a = 1 << p;
  return {a, GraphWidth / (2 * a)};
}

std::uint8_t LevelToPercent(std::uint8_t level) {
  // Rounds up: level 1 gives (100 + 254) / 255 = 1, level 128 gives 51.
  return static_cast<std::uint8_t>((100 * level + LevelMax - 1) / LevelMax);
}

GraphPoint GraphPointAt(GraphZoom zoom, int block, int x, int y) {
  x = std::clamp(x, 0, GraphWidth - 1);
  y = std::clamp(y, 0, 255);
  // Columns are 2a pixels wide and rows count down from level 255; with a = 4, block 1 and x = 20
  // the scene is 64 + 10 / 4 = 66.
  return {BlockOf(zoom, block) * zoom.ScenesPerScreen + (x / 2) / zoom.HalfWidth, static_cast<std::uint8_t>(255 - y)};
}

void GraphToolWrite(ShowImage& show, GraphTool tool, std::uint8_t channel, int scene, std::uint8_t level) {
  if (!IsScene(scene)) return;
  if (tool != GraphTool::Pen) {
    SetLevel(show, scene, channel, level);
    return;
  }
  for (int s = scene; s <= LastSceneIndex; ++s) SetLevel(show, s, channel, level);
}

void GraphRamp(ShowImage& show, std::uint8_t channel, int anchor, int scene) {
  if (!IsScene(anchor) || !IsScene(scene)) return;
  const int n = std::abs(scene - anchor);
  if (n == 0) return;
  const int lo = std::min(anchor, scene);
  const int hi = std::max(anchor, scene);
  const int from = Level(show, lo, channel);
  const int rise = Level(show, hi, channel) - from;
  // Each scene between the two ends lies on the straight line, rounded to the nearest level
  // (halves away from the lower-numbered end's level); both ends keep their own levels.
  for (int s = lo + 1; s < hi; ++s) {
    const int twice = 2 * std::abs(rise) * (s - lo);
    // Rounds |rise| * d / n to the nearest level: from 0 up to 100 over n = 4, scene lo + 1 gets
    // (200 + 4) / 8 = 25.
    const int offset = (twice + n) / (2 * n);
    SetLevel(show, s, channel, rise < 0 ? from - offset : from + offset);
  }
}

void RenderGraph(const ShowImage& show, const GraphView& view, GraphCanvas& canvas) {
  const int a = view.Zoom.HalfWidth;
  const int first = BlockOf(view.Zoom, view.Block) * view.Zoom.ScenesPerScreen;
  for (int k = 0; k < view.Zoom.ScenesPerScreen; ++k) {
    // BlockOf caps s at (a - 1)N + N - 1 = 255, since aN = 256.
    const int s = first + k;
    const int x = 2 * a * k;
    const int h = 255 - Level(show, s, view.Channel);
    Fill(canvas, x, 0, x + 2 * a, h, GraphEmptyColor);
    Fill(canvas, x, h, x + 2 * a, 255, GraphBarColor);
    if (s == view.LastScene + 1) Fill(canvas, x, 0, x + 2, 255, GraphEndColor);
    if (s == view.CurrentScene) Fill(canvas, x + a - 1, 0, x + a, 255, GraphCurrentColor);
    // A 6 x 6 square around the top of the bar, clipped by Fill near rows 0 and 255.
    if (s == view.Anchor) Fill(canvas, x + a - 3, h - 3, x + a + 3, h + 3, GraphAnchorColor);
  }
}

}  // namespace orvi
