/*
 * Draws beam figures into a range of scenes, one x/y point per place k, which is stored at the
 * path's channel pair in scene first + k. Line, triangle, rectangle and cross step along straight
 * sides from a unit derived from the size and range length. Snake also limits its points to
 * 0..255. Circle, eight, four circles and spiral take their points from Sinus and keep the bytes
 * modulo 256. MakeXYFigure limits the size and option, then dispatches to the figure.
 */
#include "show/XYFigures.h"

#include <algorithm>

namespace orvi {
namespace {

// Stores points by their place k (0, 1, ...) in the range; places past the range are dropped.
class FigureWriter {
 public:
  FigureWriter(ShowImage& show, const XYPath& path)
      : show_(show), pair_(path.Pair()), first_(path.FirstScene()), last_(path.LastScene()) {}

  // Places in the range minus one (D); negative for an empty range.
  int Span() const { return last_ - first_; }

  // Limited to 0..255 on the way in.
  void Clamped(int k, int x, int y) {
    // Places past the range are dropped here, so a figure's sides may overrun the span without
    // writing outside the path's scenes.
    if (k <= Span()) DataWriteXY(show_, static_cast<std::uint8_t>(first_ + k), pair_, x, y);
  }
  // Levels as they were computed; the byte keeps the value modulo 256.
  void Direct(int k, int x, int y) {
    if (k <= Span())
      WritePoint(show_, pair_, first_ + k, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)});
  }

 private:
  ShowImage& show_;
  int pair_;
  int first_;
  int last_;
};

void Line(FigureWriter& w, int s, int opt) {
  const int span = w.Span();
  // Worked example with s 200 over 10 scenes (span 9): d = 40, a = 28, turn = 5. Places 0..4 climb
  // from (28, 28 + 2*opt) to (188, 188 + 2*opt), then places 5..9 come back with x and y swapped,
  // from (188 + 2*opt, 188) to (28 + 2*opt, 28).
  const int d = (2 * (s / (span + 1))) % 256;
  const int a = (256 - s) / 2;
  const int turn = span / 2 + 1;
  for (int k = 0; k < turn; ++k) w.Clamped(k, a + k * d, a + 2 * opt + k * d);
  for (int j = 0; j <= span - turn; ++j) {
    const int back = (turn - 1 - j) * d;
    w.Clamped(turn + j, a + 2 * opt + back, a + back);
  }
}

void Triangle(FigureWriter& w, int s, int opt) {
  const int span = w.Span();
  const int u = (3 * (s / (span + 1))) % 256;
  const int h = u / 2;
  // Each slanted side takes side + 1 places and the two share the apex at x 127. The base then
  // runs leftward at u + opt per place until the range ends.
  const int side = span <= 3 ? 1 : span / 3 + 1;
  const int x0 = 127 - side * h;
  const int y0 = (256 - side * u) / 2;
  for (int k = 0; k <= side; ++k) w.Clamped(k, x0 + k * h, y0 + k * u);
  for (int k = 0; k <= side; ++k) w.Clamped(side + k, 127 + k * h, y0 + side * u - k * u);
  for (int k = 0; 2 * side + k <= span; ++k) w.Clamped(2 * side + k, 127 + side * h - k * (u + opt), y0);
}

struct Square {
  int u, side, c0;
};

Square SquareOf(int span, int s) {
  Square q{};
  q.u = (4 * (s / (span + 1))) % 256;
  // Worked example with s 200 and span 15: u = 4 * (200 / 16) = 48, side = 4, c0 = (256 - 192) / 2
  // = 32, so the square spans 32..224.
  q.side = span <= 4 ? 1 : span <= 8 ? 2 : span / 4 + 1;
  q.c0 = (256 - q.side * q.u) / 2;
  return q;
}

// Rectangle and the crossed figure share the left upright and the step back of the last side.
void Rectangle(FigureWriter& w, int s, int opt, bool crossed) {
  const int span = w.Span();
  const auto [u, side, c0] = SquareOf(span, s);
  const int top = c0 + side * u;
  for (int k = 0; k <= side; ++k) w.Clamped(k, c0, c0 + k * u);
  // The crossed figure replaces the top and bottom edges with diagonals: after the left upright it
  // runs down to the lower right, up the right upright, then back along the other diagonal.
  for (int k = 0; k <= side; ++k) w.Clamped(side + k, c0 + k * u, crossed ? top - k * u : top);
  for (int k = 0; k <= side; ++k) w.Clamped(2 * side + k, top, crossed ? c0 + k * u : top - k * u);
  for (int k = 0; 3 * side + k <= span; ++k) {
    const int back = top - k * (u + opt);
    w.Clamped(3 * side + k, back, crossed ? back : c0);
  }
}

void Snake(FigureWriter& w, int s, int opt) {
  const int span = w.Span();
  // When the next step would leave 0..255, x stays put, the direction flips and y moves down one
  // row. With opt 1, rows sit at 64 and 192, and later rows clamp to 255.
  const int h = ((s / span) * (opt + 1)) % 256;
  const int row = 256 / (opt + 1);
  int x = (256 - s) / 2;
  int y = 128 / (opt + 1);
  bool rightward = true;
  for (int k = 0; k <= span; ++k) {
    w.Clamped(k, x, y);
    const int next = rightward ? x + h : x - h;
    if (next > 255 || next < 0) {
      rightward = !rightward;
      y += row;
    } else {
      x = next;
    }
  }
}

void Circle(FigureWriter& w, int s, int opt) {
  const int span = w.Span();
  const int step = (opt * 50) / span;
  for (int k = 0; k <= span; ++k) {
    const PadPoint p = Sinus(k * step, static_cast<std::uint8_t>(s));
    w.Direct(k, p.x, p.y);
  }
}

void Eight(FigureWriter& w, int s, int opt) {
  const int span = w.Span();
  const int r = s / 2;
  const int e = r / 2;
  const int half = span / 2;
  const int step = (opt * 100) / span;
  for (int k = 0; k <= half; ++k) {
    const PadPoint p = Sinus(180 + k * step, static_cast<std::uint8_t>(r));
    w.Direct(k, p.x, p.y + e);
  }
  for (int k = 0; k <= span - half; ++k) {
    const PadPoint p = Sinus(k * step, static_cast<std::uint8_t>(r));
    w.Direct(half + k, p.x, p.y - e);
  }
}

void FourCircles(FigureWriter& w, int s, int opt) {
  const int span = w.Span();
  const int r = s / 2;
  const int e = r / 2;
  // The last circle takes the remainder, and each circle's last place is overwritten by the next
  // circle's first. Worked example with span 10: places 0..2, 2..4, 4..6 and 6..10.
  const int quarter = span / 4;
  const int step = (opt * 150) / span;
  // Start angle and the offsets of each circle's centre: upper left, upper right, lower right,
  // lower left; each runs counter-clockwise.
  struct Q { int angle, dx, dy; };
  const Q quarters[4] = {{90, -e, e}, {180, e, e}, {270, e, -e}, {0, -e, -e}};
  for (int q = 0; q < 4; ++q) {
    const int count = q < 3 ? quarter : span - 3 * quarter;
    for (int k = 0; k <= count; ++k) {
      const PadPoint p = Sinus(quarters[q].angle - k * step, static_cast<std::uint8_t>(r));
      w.Direct(q * quarter + k, p.x + quarters[q].dx, p.y + quarters[q].dy);
    }
  }
}

void Spiral(FigureWriter& w, int s, int opt) {
  const int span = w.Span();
  const int step = (opt * 250) / span;
  const int shrink = s / span;
  for (int k = 0; k <= span; ++k) {
    const PadPoint p = Sinus(k * step, static_cast<std::uint8_t>(s - k * shrink));
    w.Direct(k, p.x, p.y);
  }
}

}  // namespace

void MakeXYFigure(ShowImage& show, const XYPath& path, XYFigure figure, int size, int option) {
  FigureWriter w(show, path);
  if (w.Span() < 0) return;
  const int s = std::clamp(size, XYFigureSizeMin, XYFigureSizeMax);
  const int opt = std::clamp(option, 0, XYFigureOptionMax);
  switch (figure) {
    case XYFigure::Line: return Line(w, s, opt);
    case XYFigure::Triangle: return Triangle(w, s, opt);
    case XYFigure::Rectangle: return Rectangle(w, s, opt, false);
    case XYFigure::Cross: return Rectangle(w, s, opt, true);
    default: break;
  }
  // Each of these figures divides by the span, so a one-scene range must stop here.
  if (w.Span() == 0) return;  // the remaining figures spread a turn over the range's length
  switch (figure) {
    case XYFigure::Snake: return Snake(w, s, opt);
    case XYFigure::Circle: return Circle(w, s, opt);
    case XYFigure::Eight: return Eight(w, s, opt);
    case XYFigure::FourCircles: return FourCircles(w, s, opt);
    case XYFigure::Spiral: return Spiral(w, s, opt);
    default: return;
  }
}

}  // namespace orvi
