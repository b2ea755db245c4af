/*
 * Draws the 16 x 16 hint pictures in code. Picture n is one of the 20 colour discs first, then one
 * of 70 gobo patterns (seven families of ten), and the effect symbols after them. `ImageListGobo`
 * builds `HintImageCount` pictures once, on its first call, and keeps them for later calls.
 * `GoboImage` shows one picture from that list centred in its box, or nothing. `StripMark` fills a
 * small outlined rectangle with a colour. Both repaint only when the shown picture or colour
 * changes.
 */
#include "pages/HintPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "show/ColorFile.h"

namespace orvi {
namespace {

constexpr int Side = 16;
const QPointF Centre(8.0, 8.0);

// The point at `radius` from the centre, `turn` (0..1) clockwise from the top.
QPointF AtTurn(double radius, double turn) {
  // Turn 0 is at the top, and y grows downwards, so `-cos` makes turns run clockwise. Turn 0.25
  // with radius r gives (8 + r, 8), the right side.
  const double a = 2.0 * std::numbers::pi * turn;
  return Centre + QPointF(radius * std::sin(a), -radius * std::cos(a));
}

QPolygonF Regular(int corners, double radius, double startTurn = 0.0) {
  QPolygonF poly;
  // Corners are evenly spaced, and the first sits at `startTurn`. With 0 it is at the top; with
  // 0.5 a triangle points down.
  for (int i = 0; i < corners; ++i) poly << AtTurn(radius, startTurn + double(i) / corners);
  return poly;
}

QPolygonF Star(int points, double outer, double inner, double startTurn = 0.0) {
  QPolygonF poly;
  for (int i = 0; i < 2 * points; ++i)
    poly << AtTurn(i % 2 ? inner : outer, startTurn + double(i) / (2 * points));
  return poly;
}

// Colour discs: the filter colours of colour wheels, white first; no two alike to the eye.
const std::array<QColor, 20> DiscColours = {{
    {255, 255, 255}, {255, 0, 0},     {255, 112, 0},   {255, 255, 0},   {160, 255, 0},
    {0, 176, 0},     {0, 255, 255},   {96, 168, 255},  {0, 0, 255},     {0, 0, 120},
    {136, 0, 255},   {255, 0, 255},   {255, 150, 200}, {255, 184, 0},   {255, 222, 160},
    {176, 208, 255}, {96, 0, 128},    {176, 144, 255}, {150, 255, 176}, {255, 80, 120},
}};

void Disc(QPainter& p, const QColor& fill) {
  // Radius 7 inside the 16-pixel side, with a one-pixel grey outline.
  p.setPen(QPen(QColor(64, 64, 64), 1.0));
  p.setBrush(fill);
  p.drawEllipse(Centre, 7.0, 7.0);
}

void Dot(QPainter& p, QPointF at, double r) { p.drawEllipse(at, r, r); }

void Dots(QPainter& p, int count, double radius, double size, double startTurn = 0.0) {
  // The dots' centres are evenly spaced round the circle, the first at `startTurn`.
  for (int i = 0; i < count; ++i) Dot(p, AtTurn(radius, startTurn + double(i) / count), size);
}

void Spokes(QPainter& p, int count, double startTurn = 0.0) {
  for (int i = 0; i < count; ++i) p.drawLine(Centre, AtTurn(6.0, startTurn + double(i) / count));
}

// Each petal is an ellipse centred 3.3 above the centre with vertical radius 3, so it reaches from
// 0.3 to 6.3 out. `save` and `restore` keep the rotations from adding up.
void Petals(QPainter& p, int count, double startTurn = 0.0) {
  for (int i = 0; i < count; ++i) {
    p.save();
    p.translate(Centre);
    p.rotate(360.0 * (startTurn + double(i) / count));
    p.drawEllipse(QPointF(0.0, -3.3), 1.6, 3.0);
    p.restore();
  }
}

// Gobo patterns: white light through a black disc, seven families of ten, each one its own shape.
void Gobo(QPainter& p, int family, int v) {
  // The defaults after the black disc are no pen and a white brush, so shapes are filled.
  // `outline()` switches to a white 1.6-pixel stroke with no fill for every later draw in the same
  // picture.
  Disc(p, Qt::black);
  const QColor light(255, 255, 255);
  const QPen line(light, 1.6, Qt::SolidLine, Qt::FlatCap);
  p.setPen(Qt::NoPen);
  p.setBrush(light);
  auto outline = [&] { p.setPen(line); p.setBrush(Qt::NoBrush); };
  switch (family) {
    case 0:  // dots
      switch (v) {
        case 0: Dot(p, Centre, 2.5); break;
        case 1: Dots(p, 2, 3.6, 1.8, 0.25); break;
        case 2: Dots(p, 3, 3.6, 1.8); break;
        case 3: Dots(p, 4, 3.8, 1.7, 0.125); break;
        case 4: Dots(p, 5, 4.2, 1.5); break;
        case 5: Dots(p, 6, 4.4, 1.3); break;
        case 6: Dots(p, 4, 4.4, 1.4); Dot(p, Centre, 1.4); break;
        case 7:
          for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x) p.drawRect(QRectF(7.0 + 3.5 * x, 7.0 + 3.5 * y, 2.0, 2.0));
          break;
        case 8: Dots(p, 10, 5.0, 0.8); break;
        default: Dot(p, Centre, 4.6); break;
      }
      break;
    case 1:  // lines
      outline();
      switch (v) {
        case 0: p.drawLine(QPointF(2, 8), QPointF(14, 8)); break;
        case 1: p.drawLine(QPointF(8, 2), QPointF(8, 14)); break;
        case 2: Spokes(p, 4); break;
        case 3: Spokes(p, 4, 0.125); break;
        case 4: Spokes(p, 3); break;
        case 5: Spokes(p, 6); break;
        case 6: for (double y : {4.5, 8.0, 11.5}) p.drawLine(QPointF(2.5, y), QPointF(13.5, y)); break;
        case 7: for (double x : {4.5, 8.0, 11.5}) p.drawLine(QPointF(x, 2.5), QPointF(x, 13.5)); break;
        case 8:
          for (double c : {5.5, 10.5}) {
            p.drawLine(QPointF(c, 2.0), QPointF(c, 14.0));
            p.drawLine(QPointF(2.0, c), QPointF(14.0, c));
          }
          break;
        default:
          // Three parallel diagonals, the middle one through the centre and the others shifted 4
          // pixels along both axes.
          for (double d : {-4.0, 0.0, 4.0}) p.drawLine(QPointF(3.0 + d, 13.0 + d), QPointF(13.0 + d, 3.0 + d));
          break;
      }
      break;
    case 2:  // stars
      switch (v) {
        case 0: p.drawPolygon(Star(3, 6.3, 2.0)); break;
        case 1: p.drawPolygon(Star(4, 6.3, 2.0)); break;
        case 2: p.drawPolygon(Star(5, 6.3, 2.6)); break;
        case 3:  // a six-pointed star of two outlined triangles
          outline();
          p.drawPolygon(Regular(3, 5.6));
          p.drawPolygon(Regular(3, 5.6, 0.5));
          break;
        case 4: p.drawPolygon(Star(4, 6.3, 2.0, 0.125)); break;
        case 5:  // a small star in a lit rim
          // With `startTurn` 0.5, the small star's first point faces down.
          p.drawPolygon(Star(5, 3.6, 1.5, 0.5));
          outline();
          Dot(p, Centre, 5.8);
          break;
        case 6:  // a burst of eight thin rays
          p.setPen(QPen(light, 1.2, Qt::SolidLine, Qt::FlatCap));
          for (int i = 0; i < 8; ++i) p.drawLine(AtTurn(2.8, i / 8.0), AtTurn(6.5, i / 8.0));
          break;
        case 7: outline(); p.drawPolygon(Star(5, 6.0, 2.6)); break;
        case 8:
          p.drawPolygon(Star(5, 6.3, 2.6));
          p.setBrush(Qt::black);
          Dot(p, Centre, 1.6);
          break;
        default:
          // The translations add up. The first star is centred at (5, 5), and after the second
          // shift of (6, 6) the next is at (11, 11).
          p.translate(-3.0, -3.0);
          p.drawPolygon(Star(5, 3.3, 1.4));
          p.translate(6.0, 6.0);
          p.drawPolygon(Star(5, 3.3, 1.4));
          break;
      }
      break;
    case 3:  // polygons, filled then outlined
      // Values 5..8 are the outlined forms of the shapes 0, 2, 3 and 4. Value 1 exists only
      // filled, and the default outlines itself.
      if (v >= 5 && v <= 8) outline();
      switch (v) {
        case 0: case 5: p.drawPolygon(Regular(3, 5.8)); break;
        case 1: p.drawPolygon(Regular(3, 5.8, 0.5)); break;
        case 2: case 6: p.drawPolygon(Regular(4, 6.0, 0.125)); break;
        case 3: case 7: p.drawPolygon(Regular(4, 5.8)); break;
        case 4: case 8: p.drawPolygon(Regular(6, 5.6)); break;
        default:
          outline();
          p.drawRect(QRectF(3.0, 3.0, 10.0, 10.0));
          p.drawRect(QRectF(6.5, 6.5, 3.0, 3.0));
          break;
      }
      break;
    case 4:  // rings and parts of the disc
      switch (v) {
        case 0: outline(); Dot(p, Centre, 5.2); break;
        case 1: outline(); Dot(p, Centre, 2.6); break;
        case 2: p.setPen(QPen(light, 2.4)); p.setBrush(Qt::NoBrush); Dot(p, Centre, 5.4); break;  // broad rim
        case 3: outline(); Dot(p, Centre, 5.2); Dot(p, Centre, 2.4); break;
        case 4: Dot(p, Centre, 1.5); outline(); Dot(p, Centre, 4.6); break;
        // small half discs, well inside the black disc (the shutter symbols fill it to the edge)
        case 5: p.drawChord(QRectF(4.5, 4.5, 7.0, 7.0), 0, 180 * 16); break;
        case 6: p.drawChord(QRectF(4.5, 4.5, 7.0, 7.0), 90 * 16, 180 * 16); break;
        // Qt angles are in sixteenths of a degree, counter-clockwise from three o'clock. This is
        // the quarter from three o'clock up to twelve.
        case 7: p.drawPie(QRectF(1.5, 1.5, 13.0, 13.0), 0, 90 * 16); break;
        case 8:
          // A lit disc partly covered by a black disc moved right and up, which leaves a crescent
          // on the left.
          Dot(p, Centre, 5.8);
          p.setBrush(Qt::black);
          Dot(p, Centre + QPointF(2.6, -1.2), 4.6);
          break;
        default:
          outline();
          Dot(p, Centre, 4.6);
          p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
          p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
          break;
      }
      break;
    case 5:  // petals
      switch (v) {
        case 0: Petals(p, 2); break;
        case 1: Petals(p, 3); break;
        case 2: Petals(p, 4); break;
        case 3: Petals(p, 5); break;
        case 4:  // six dark petals on a lit disc
          p.drawEllipse(Centre, 6.0, 6.0);
          p.setBrush(Qt::black);
          Petals(p, 6);
          break;
        case 5:  // four dark petals on a lit disc
          p.drawEllipse(Centre, 6.0, 6.0);
          p.setBrush(Qt::black);
          Petals(p, 4, 0.125);
          break;
        case 6: Petals(p, 3, 0.5); break;
        case 7: Petals(p, 4, 0.125); outline(); Dot(p, Centre, 5.8); break;
        case 8: Dot(p, Centre, 2.0); Dots(p, 6, 4.6, 1.9, 1.0 / 12); break;
        default:
          p.save();
          p.translate(Centre);
          p.rotate(45.0);
          p.drawEllipse(QPointF(0.0, 0.0), 2.6, 6.0);
          p.restore();
          break;
      }
      break;
    default:  // broken rings and free shapes
      switch (v) {
        case 0: case 1: case 2: {
          p.setPen(QPen(light, 2.4, Qt::SolidLine, Qt::FlatCap));
          p.setBrush(Qt::NoBrush);
          const int parts = v + 2;
          // 5760 is 360 * 16. For v = 0 there are 2 parts of 2880 each. Each arc starts 90 degrees
          // up, plus i * span, plus 648 (22.5 % of the part), and lasts 1584. The lit 55 % is thus
          // centred in its part.
          const int span = 5760 / parts;  // sixteenths of a degree; each part lit over 55 %
          for (int i = 0; i < parts; ++i)
            p.drawArc(QRectF(3.0, 3.0, 10.0, 10.0), 90 * 16 + i * span + span * 45 / 200, span * 55 / 100);
          break;
        }
        case 3: {  // spiral
          outline();
          QPainterPath path(Centre);
          // Sixty steps, each 0.1 further out and 1/24 turn on. The path ends at radius 6.0 after
          // two and a half turns.
          for (int i = 1; i <= 60; ++i) path.lineTo(AtTurn(0.1 * i, i / 24.0));
          p.drawPath(path);
          break;
        }
        case 4: {  // two waves
          outline();
          for (double y : {5.5, 10.5}) {
            QPainterPath path(QPointF(2.0, y));
            // The wave has amplitude 1.6 and a period of 6 pixels, since the phase grows by pi/3
            // per pixel.
            for (int x = 2; x <= 14; ++x) path.lineTo(QPointF(x, y + 1.6 * std::sin((x - 2) * std::numbers::pi / 3.0)));
            p.drawPath(path);
          }
          break;
        }
        case 5:  // zigzag
          outline();
          p.drawPolyline(QPolygonF() << QPointF(2, 10) << QPointF(5, 5) << QPointF(8, 10) << QPointF(11, 5)
                                     << QPointF(14, 10));
          break;
        case 6: {  // heart
          QPainterPath path(QPointF(8, 13.5));
          path.cubicTo(QPointF(1, 8), QPointF(3, 1.5), QPointF(8, 5.5));
          path.cubicTo(QPointF(13, 1.5), QPointF(15, 8), QPointF(8, 13.5));
          p.drawPath(path);
          break;
        }
        case 7:  // chevrons
          outline();
          for (double y : {4.5, 9.0})
            p.drawPolyline(QPolygonF() << QPointF(3, y + 3) << QPointF(8, y) << QPointF(13, y + 3));
          break;
        case 8:  // a square maze
          outline();
          p.drawPolyline(QPolygonF() << QPointF(3.5, 12.5) << QPointF(3.5, 3.5) << QPointF(12.5, 3.5)
                                     << QPointF(12.5, 12.5) << QPointF(6.5, 12.5) << QPointF(6.5, 6.5)
                                     << QPointF(9.5, 6.5) << QPointF(9.5, 9.5));
          break;
        default:  // break-up: scattered light
          // The radii follow `i * 3 % 5` (0, 3, 1, 4, 2, 0, 3, giving 1.5 to 5.5). The turns grow
          // by 0.41, so the dots scatter without lining up.
          for (int i = 0; i < 7; ++i) Dot(p, AtTurn(1.5 + (i * 3 % 5), i * 0.41), 1.1);
          break;
      }
      break;
  }
}

void Arrow(QPainter& p, double turn, bool bothEnds) {
  // Head and tail are opposite points at radius 6.5, so the shaft crosses the centre.
  const QPointF head = AtTurn(6.5, turn), tail = AtTurn(6.5, turn + 0.5);
  p.setPen(QPen(Qt::black, 1.5));
  p.drawLine(tail, head);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  auto tip = [&](double t) {  // a broad head, so the direction shows at 16 x 16
    // `along` is the unit direction of the turn, and `across` is it turned by a quarter. The
    // head's tip is at radius 7.5, and its base at radius 2.5 is 6.4 wide.
    const QPointF along = AtTurn(1.0, t) - Centre, across(-along.y(), along.x());
    const QPointF base = AtTurn(2.5, t);
    p.drawPolygon(QPolygonF() << AtTurn(7.5, t) << base + 3.2 * across << base - 3.2 * across);
  };
  tip(turn);
  if (bothEnds) tip(turn + 0.5);
}

// A rotation arrow: an arc of radius r from the top, clockwise or not, with its head at the end.
void Turn(QPainter& p, double r, bool clockwise) {
  const QColor ink(0, 0, 0);
  p.setPen(QPen(ink, 1.4));
  p.setBrush(Qt::NoBrush);
  const double sweep = 0.75;  // of a full turn
  // The arc starts at the top (90 * 16). A negative span runs clockwise in Qt, and 0.75 of 5760 is
  // 4320, three quarters of a circle.
  p.drawArc(QRectF(Centre.x() - r, Centre.y() - r, 2 * r, 2 * r), 90 * 16, int((clockwise ? -1 : 1) * sweep * 5760));
  // In `AtTurn`'s clockwise turns, the clockwise arc ends at 0.75 (nine o'clock). The other ends
  // at -0.75, the same as 0.25 (three o'clock).
  const double end = clockwise ? sweep : -sweep;
  const QPointF tip = AtTurn(r, end);
  const double along = clockwise ? 0.25 : -0.25;  // the head points along the arc
  // `dir` is the tangent a quarter turn on from the end point, and `side` is radial. The head's
  // tip lies 2.6 along the tangent, and its base is 4.4 wide across the arc.
  const QPointF dir = AtTurn(1.0, end + along) - Centre;
  const QPointF side = AtTurn(1.0, end) - Centre;
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPolygon(QPolygonF() << tip + 2.6 * dir << tip + 2.2 * side << tip - 2.2 * side);
}

// Effect symbols (52): moves, rotation, strobe, prism, beam shaping, dimmer steps, colour mixes.
void Symbol(QPainter& p, int s) {
  const QColor ink(0, 0, 0);
  p.setPen(QPen(ink, 1.2));
  p.setBrush(Qt::NoBrush);
  // Symbols 0..7 are single-headed arrows 45 degrees apart, starting upwards. Symbols 8..11 are
  // double-headed, at 0, 45, 90 and 135 degrees.
  if (s < 8) return Arrow(p, s / 8.0, false);          // pan and tilt directions
  if (s < 12) return Arrow(p, (s - 8) / 8.0, true);    // movement axes
  if (s < 16) {                                        // rotation each way, slow (one arc) and fast (two)
    // Even symbols turn clockwise. Symbols 14 and 15 add an inner arc of radius 3.
    const bool clockwise = s % 2 == 0;
    Turn(p, 6.0, clockwise);
    if (s >= 14) Turn(p, 3.0, clockwise);
    return;
  }
  if (s == 16) {  // strobe
    p.setBrush(QColor(255, 255, 0));
    p.drawPolygon(QPolygonF() << QPointF(10, 1) << QPointF(4, 9) << QPointF(8, 9) << QPointF(6, 15)
                              << QPointF(12, 7) << QPointF(8, 7));
    return;
  }
  if (s < 19) {  // prisms of three and five facets
    p.setBrush(QColor(200, 230, 255));
    // Symbol 17 is a triangle, and 18 a pentagon.
    p.drawPolygon(Regular(s == 17 ? 3 : 5, 6.5));
    return;
  }
  if (s == 19) {  // focus
    p.drawEllipse(Centre, 4.0, 4.0);
    p.drawLine(QPointF(8, 1), QPointF(8, 15));
    p.drawLine(QPointF(1, 8), QPointF(15, 8));
    return;
  }
  if (s < 24) {  // shutter: half open towards one side
    p.drawEllipse(Centre, 6.5, 6.5);
    p.setBrush(ink);
    // For symbols 20..23, the black half starts at 0, 90, 180 or 270 degrees and covers 180, so
    // the open half faces another way each time.
    p.drawPie(QRectF(1.5, 1.5, 13.0, 13.0), (s - 20) * 90 * 16, 180 * 16);
    return;
  }
  if (s < 27) {  // iris, three openings
    p.setBrush(ink);
    p.drawEllipse(Centre, 7.0, 7.0);
    p.setBrush(Qt::white);
    // Symbols 24, 25 and 26 open to radii 1.5, 3.0 and 4.5.
    p.drawEllipse(Centre, 1.5 + 1.5 * (s - 24), 1.5 + 1.5 * (s - 24));
    return;
  }
  if (s < 29) {  // zoom in and out
    p.setBrush(ink);
    const bool in = s == 27;
    p.drawPolygon(QPolygonF() << QPointF(1, 8) << QPointF(in ? 7 : 1, in ? 4 : 2) << QPointF(in ? 7 : 1, in ? 12 : 14));
    p.drawPolygon(QPolygonF() << QPointF(15, 8) << QPointF(in ? 9 : 15, in ? 4 : 2) << QPointF(in ? 9 : 15, in ? 12 : 14));
    return;
  }
  if (s == 29) {  // frost
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 128, 160));
    // The dots' distances follow `i * 5 % 7`, giving 1 to 7 from the centre. The turns step by
    // 0.37.
    for (int i = 0; i < 9; ++i) p.drawEllipse(AtTurn(1.0 + (i * 5 % 7), i * 0.37), 1.0, 1.0);
    return;
  }
  if (s < 38) {  // dimmer: a staircase of eight steps, one to eight of them lit
    // Symbol 30 lights one step, and 37 lights all eight.
    const int lit = s - 29;
    // Antialiasing is off, so the two-pixel bars stay sharp on whole pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 8; ++i) {
      // Integer heights grow from 6 (i = 0) to 16 (i = 7). The bars stand on the bottom edge, two
      // pixels wide each, filling the 16-pixel width.
      const int h = 6 + 10 * i / 7;
      p.setBrush(i < lit ? QColor(255, 160, 0) : QColor(208, 208, 208));
      p.drawRect(i * 2, Side - h, 2, h);
    }
    return;
  }
  if (s < 40) {  // chequers, two sizes
    // Symbol 38 has cells of 2 and symbol 39 cells of 4. Each odd row starts one cell in, so the
    // squares alternate.
    const int cell = s == 38 ? 2 : 4;
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (int y = 0; y < Side; y += cell)
      for (int x = (y / cell) % 2 * cell; x < Side; x += 2 * cell) p.drawRect(x, y, cell, cell);
    return;
  }
  if (s < 44) {  // frames, four sizes, the smallest one solid
    // The margin is 1, 3 or 5 for symbols 40..42, which are frames with a white inside 2 pixels
    // in. Symbol 43 has margin 4 and stays a solid 8 x 8 square.
    const int m = s < 43 ? 1 + 2 * (s - 40) : 4;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const QRect outer(m, m, Side - 2 * m, Side - 2 * m);
    p.drawRect(outer);
    p.setBrush(Qt::white);
    if (s < 43) p.drawRect(outer.adjusted(2, 2, -2, -2));
    return;
  }
  // Colour mixes: a disc split into segments of clearly different colours.
  static const std::array<std::vector<QColor>, 8> mixes = {{
      {{255, 0, 0}, {0, 176, 0}},
      {{255, 0, 0}, {0, 0, 255}},
      {{0, 176, 0}, {0, 0, 255}},
      {{255, 255, 0}, {136, 0, 255}},
      {{255, 0, 0}, {0, 176, 0}, {0, 0, 255}},
      {{0, 255, 255}, {255, 0, 255}, {255, 255, 0}},
      {{255, 0, 0}, {255, 255, 0}, {0, 176, 0}, {0, 0, 255}},
      {{255, 0, 0}, {255, 128, 0}, {255, 255, 0}, {0, 176, 0}, {0, 0, 255}, {136, 0, 255}},
  }};
  // Symbols 44..51 pick mixes 0..7.
  const auto& colours = mixes[static_cast<std::size_t>(s - 44)];
  const int parts = static_cast<int>(colours.size());
  p.setPen(Qt::NoPen);
  for (int i = 0; i < parts; ++i) {
    p.setBrush(colours[static_cast<std::size_t>(i)]);
    // Segments run clockwise from the top, each `5760 / parts` long. With three colours, each is
    // 1920, or 120 degrees.
    p.drawPie(QRectF(1.0, 1.0, 14.0, 14.0), 90 * 16 - i * 5760 / parts, -5760 / parts);
  }
  // The same grey rim as `Disc`, drawn over the segments' edges.
  p.setPen(QPen(QColor(64, 64, 64), 1.0));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(Centre, 7.0, 7.0);
}

QImage MakePicture(int n) {
  // The transparent premultiplied image lets the page's background show outside the disc or
  // symbol.
  QImage image(Side, Side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  constexpr int discs = static_cast<int>(DiscColours.size());
  constexpr int gobos = 70;
  // For example, n = 25 gives gobo family 0, pattern 5, and n = 95 gives symbol 5.
  if (n < discs) Disc(p, DiscColours[static_cast<std::size_t>(n)]);
  else if (n < discs + gobos) Gobo(p, (n - discs) / 10, (n - discs) % 10);
  else Symbol(p, n - discs - gobos);
  return image;
}

}  // namespace

const std::vector<QImage>& ImageListGobo() {
  // The lambda runs once, on the first call, under the language's static initialisation. Later
  // calls return the same list.
  static const std::vector<QImage> list = [] {
    std::vector<QImage> pictures;
    for (int n = 0; n < HintImageCount; ++n) pictures.push_back(MakePicture(n));
    return pictures;
  }();
  return list;
}

GoboImage::GoboImage(QWidget* parent) : QWidget(parent) { setFixedSize(22, 18); }

void GoboImage::SetPicture(int n) {
  // Any n outside 0..HintImageCount - 1 shows nothing. An unchanged picture skips the repaint.
  const int shown = n >= 0 && n < HintImageCount ? n : -1;
  if (shown == picture_) return;
  picture_ = shown;
  update();
}

void GoboImage::paintEvent(QPaintEvent*) {
  if (picture_ < 0) return;
  QPainter p(this);
  // The 16 x 16 picture is centred in the 22 x 18 box, at offset (3, 1).
  p.drawImage((width() - Side) / 2, (height() - Side) / 2, ImageListGobo()[static_cast<std::size_t>(picture_)]);
}

StripMark::StripMark(QWidget* parent) : QWidget(parent) { setFixedSize(8, 16); }

void StripMark::SetColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  update();
}

void StripMark::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Qt::black);
  p.setBrush(color_);
  // The rectangle is shrunk by one pixel on the right and bottom, so the one-pixel outline stays
  // inside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace orvi
