/*
 * Draws a fixed catalogue of 16 by 16 pictures and provides two small widgets that show them.
 * MakePicture maps an index to a picture: indexes 0..19 are colour discs, the next 70 are gobo
 * patterns in seven families of ten, and the rest are effect symbols numbered from 0.
 * ImageListGobo draws HintImageCount pictures on its first call and keeps them for the rest of the
 * run. GoboImage paints one picture from that list by index, and StripMark paints a framed
 * rectangle in one colour.
 */
#include "HintPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>
#include <numbers>

#include "ColorFile.h"

namespace orvi {
namespace {

constexpr int Side = 16;
const QPointF Centre(8.0, 8.0);

// The point at `radius` from the centre, `turn` (0..1) clockwise from the top.
QPointF AtTurn(double radius, double turn) {
  // Screen y grows downward, so y is negated: turn 0 is the top, (8, 8 - r), and turn 0.25 is the
  // right, (8 + r, 8).
  const double a = 2.0 * std::numbers::pi * turn;
  return Centre + QPointF(radius * std::sin(a), -radius * std::cos(a));
}

QPolygonF Regular(int corners, double radius, double startTurn = 0.0) {
  QPolygonF poly;
  // Corners are evenly spaced from startTurn; 3 corners fall at turns 0, 1/3 and 2/3.
  for (int i = 0; i < corners; ++i) poly << AtTurn(radius, startTurn + double(i) / corners);
  return poly;
}

QPolygonF Star(int points, double outer, double inner) {
  QPolygonF poly;
  // Even vertices sit on the outer radius and odd ones on the inner, so 3 points give 6 vertices
  // spaced 1/6 turn apart.
  for (int i = 0; i < 2 * points; ++i) poly << AtTurn(i % 2 ? inner : outer, double(i) / (2 * points));
  return poly;
}

// Colour discs: the filter colours of colour wheels, white first.
const std::array<QColor, 20> DiscColours = {{
    {255, 255, 255}, {255, 0, 0},    {255, 128, 0},   {255, 255, 0},   {128, 255, 0},
    {0, 192, 0},     {0, 255, 255},  {128, 192, 255}, {0, 0, 255},     {0, 0, 128},
    {128, 0, 255},   {255, 0, 255},  {255, 128, 192}, {255, 192, 0},   {255, 224, 160},
    {160, 200, 255}, {96, 0, 160},   {200, 160, 255}, {160, 255, 160}, {255, 96, 128},
}};

void Disc(QPainter& p, const QColor& fill) {
  p.setPen(QPen(QColor(64, 64, 64), 1.0));
  p.setBrush(fill);
  // Radius 7 plus the 1 px outline fits inside the 16 px square.
  p.drawEllipse(Centre, 7.0, 7.0);
}

// Gobo patterns: white light through a black disc, seven families of ten.
void Gobo(QPainter& p, int family, int v) {
  Disc(p, Qt::black);
  const QColor light(255, 255, 255);
  p.setPen(Qt::NoPen);
  p.setBrush(light);
  switch (family) {
    case 0:  // dots on a ring
      // Variant v of 0..9 gives 2..11 dots; the spokes and petals below use the same count.
      for (int i = 0; i < v + 2; ++i) p.drawEllipse(AtTurn(4.5, double(i) / (v + 2)), 1.3, 1.3);
      break;
    case 1:  // spokes
      p.setPen(QPen(light, 1.5));
      for (int i = 0; i < v + 2; ++i) p.drawLine(Centre, AtTurn(6.5, double(i) / (v + 2)));
      break;
    case 2:  // stars
      // Stars have 3..12 points, and the outlines of family 3 have 3..12 corners.
      p.drawPolygon(Star(v + 3, 6.5, 3.0));
      break;
    case 3:  // polygon outlines
      p.setPen(QPen(light, 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawPolygon(Regular(v + 3, 5.5));
      break;
    case 4:  // a ring and the centre spot
      p.drawEllipse(Centre, 1.2, 1.2);
      p.setPen(QPen(light, 1.2));
      p.setBrush(Qt::NoBrush);
      // The ring radius runs 2.2 + 0.45 * v, from 2.2 to 6.25.
      p.drawEllipse(Centre, 2.2 + 0.45 * v, 2.2 + 0.45 * v);
      break;
    case 5:  // petals
      for (int i = 0; i < v + 2; ++i) {
        p.save();
        p.translate(Centre);
        p.rotate(360.0 * i / (v + 2));
        p.drawEllipse(QPointF(0.0, -3.5), 1.4, 3.0);
        p.restore();
      }
      break;
    default: {  // a ring broken by gaps
      p.setPen(QPen(light, 1.6));
      p.setBrush(Qt::NoBrush);
      const int parts = v + 1;
      // Qt arcs use sixteenths of a degree, so 5760 is a full circle and each arc is shortened by
      // 240 (15°). Example: v = 3 gives 4 parts with a span of 1440 (90°) and arcs of 1200 (75°).
      const int span = 5760 / parts;  // sixteenths of a degree
      for (int i = 0; i < parts; ++i)
        p.drawArc(QRectF(3.0, 3.0, 10.0, 10.0), i * span, span - 5760 / 24);
      break;
    }
  }
}

void Arrow(QPainter& p, double turn, bool bothEnds) {
  // The shaft runs through the centre from the opposite side, and each tip is a triangle from
  // radius 7 back to radius 3.5.
  const QPointF head = AtTurn(6.5, turn), tail = AtTurn(6.5, turn + 0.5);
  p.setPen(QPen(Qt::black, 1.5));
  p.drawLine(tail, head);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  auto tip = [&](double t) {
    p.drawPolygon(QPolygonF() << AtTurn(7.0, t) << AtTurn(3.5, t - 0.06) << AtTurn(3.5, t + 0.06));
  };
  tip(turn);
  if (bothEnds) tip(turn + 0.5);
}

// Effect symbols (52): moves, rotation, strobe, prism, beam shaping, dimmer steps, colour mixes.
void Symbol(QPainter& p, int s) {
  const QColor ink(0, 0, 0);
  p.setPen(QPen(ink, 1.2));
  p.setBrush(Qt::NoBrush);
  // Symbols 0..7 are arrows every eighth of a turn, and 8..11 are double arrows at turns 0, 1/8,
  // 2/8 and 3/8.
  if (s < 8) return Arrow(p, s / 8.0, false);          // pan and tilt directions
  if (s < 12) return Arrow(p, (s - 8) / 8.0, true);    // movement axes
  if (s < 16) {                                        // rotation, two sizes each way
    // Odd s uses radius 6 and even s radius 4. The sweep starts at the top (90°); 12 and 13 sweep
    // -270° (clockwise in Qt), while 14 and 15 sweep +270°.
    const double r = s % 2 ? 6.0 : 4.0;
    p.drawArc(QRectF(Centre.x() - r, Centre.y() - r, 2 * r, 2 * r), 90 * 16, s < 14 ? -270 * 16 : 270 * 16);
    p.setBrush(ink);
    p.drawEllipse(AtTurn(r, 0.0), 1.2, 1.2);  // where the turn starts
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
    // Symbols 20..23 black out the half that starts at 0°, 90°, 180° or 270°.
    p.drawPie(QRectF(1.5, 1.5, 13.0, 13.0), (s - 20) * 90 * 16, 180 * 16);
    return;
  }
  if (s < 27) {  // iris, three openings
    p.setBrush(ink);
    p.drawEllipse(Centre, 7.0, 7.0);
    p.setBrush(Qt::white);
    // Symbols 24..26 leave openings of radius 1.5, 3.0 and 4.5.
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
    // The radii 1 + (i * 5 % 7) run 1, 6, 4, 2, 7, 5, 3, 1, 6, scattering the dots.
    for (int i = 0; i < 9; ++i) p.drawEllipse(AtTurn(1.0 + (i * 5 % 7), i * 0.37), 1.0, 1.0);
    return;
  }
  if (s < 38) {  // dimmer: one to eight bars
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 0));
    // Symbols 30..37 give 1..8 bars. Bar i starts at x = 2i, and each bar's bottom lands on y = 16
    // because 14 - 1.7i + 2 + 1.7i = 16.
    for (int i = 0; i <= s - 30; ++i) p.drawRect(QRectF(i * 2.0, 14.0 - i * 1.7, 1.6, 2.0 + i * 1.7));
    return;
  }
  if (s < 40) {  // chequers, two sizes
    const int cell = s == 38 ? 2 : 4;
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (int y = 0; y < Side; y += cell)
      for (int x = (y / cell) % 2 * cell; x < Side; x += 2 * cell) p.drawRect(x, y, cell, cell);
    return;
  }
  if (s < 44) {  // frames, four sizes
    // Symbols 40..43 leave margins of 1.5, 3, 4.5 and 6.
    const double m = 1.5 + 1.5 * (s - 40);
    p.drawRect(QRectF(m, m, Side - 2 * m, Side - 2 * m));
    return;
  }
  // Colour mixes: a disc split into two to nine segments of the disc colours.
  const int parts = s - 42;
  // Symbol 44 gives 2 segments and 51 gives 9. The colour index 1 + (i * 2 % 19) takes 1, 3, 5, …,
  // 17, so white (index 0) never appears.
  p.setPen(Qt::NoPen);
  for (int i = 0; i < parts; ++i) {
    p.setBrush(DiscColours[static_cast<std::size_t>(1 + i * 2 % 19)]);
    p.drawPie(QRectF(1.0, 1.0, 14.0, 14.0), i * 5760 / parts, 5760 / parts);
  }
}

QImage MakePicture(int n) {
  QImage image(Side, Side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  constexpr int discs = static_cast<int>(DiscColours.size());
  constexpr int gobos = 70;
  // Example: n = 37 gives gobo family 1 (spokes), variant 7, and n = 90 gives symbol 0.
  if (n < discs) Disc(p, DiscColours[static_cast<std::size_t>(n)]);
  else if (n < discs + gobos) Gobo(p, (n - discs) / 10, (n - discs) % 10);
  else Symbol(p, n - discs - gobos);
  return image;
}

}  // namespace

const std::vector<QImage>& ImageListGobo() {
  // The static local is built once, and the returned reference stays valid for the whole run.
  static const std::vector<QImage> list = [] {
    std::vector<QImage> pictures;
    for (int n = 0; n < HintImageCount; ++n) pictures.push_back(MakePicture(n));
    return pictures;
  }();
  return list;
}

GoboImage::GoboImage(QWidget* parent) : QWidget(parent) { setFixedSize(22, 18); }

void GoboImage::SetPicture(int n) {
  // An out-of-range index blanks the picture, and a repaint is queued only when the shown index
  // changes.
  const int shown = n >= 0 && n < HintImageCount ? n : -1;
  if (shown == picture_) return;
  picture_ = shown;
  update();
}

void GoboImage::paintEvent(QPaintEvent*) {
  if (picture_ < 0) return;
  QPainter p(this);
  // The 16 px picture is centred in the 22 by 18 widget at offset (3, 1).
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
  // The rectangle is shrunk by one pixel so that its outline stays inside the 8 by 16 widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace orvi
