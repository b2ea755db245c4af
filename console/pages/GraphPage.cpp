/*
 * Builds the graph page's controls and relays the paint box's events to it. On each paint, the
 * page renders the show into `canvas_`, and the box wraps that buffer as an image and draws it. A
 * mouse press or move maps the pixel to a scene and level through `GraphPointAt`, using the
 * current `Zoom` and block, then updates the labels. While a button is held, the press or move
 * also writes through the selected tool. A change on the channel, block or zoom bar reruns the
 * labels and the drawing. The last-scene bar writes the header cell and asks the host for a window
 * refresh.
 */
#include "pages/GraphPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "pages/ButtonPicture.h"
#include "vcl/vcl_scrollbar.h"
#include "show/Channels.h"
#include "vcl/vcl_guard.h"
#include "vcl/vcl_label.h"

namespace orvi {
namespace {

// Formats a level as the level, five spaces, then `LevelToPercent` of it with a percent sign.
QString Levels(std::uint8_t level) {
  return QString::number(level) + "     " + QString::number(LevelToPercent(level)) + "%";
}

}  // namespace

// ---- the drawing --------------------------------------------------------------------------

GraphPaintBox::GraphPaintBox(GraphPage& page, QWidget* parent) : QWidget(parent), page_(page) {
  setObjectName("PaintBoxGrafik");
  setFixedSize(GraphWidth, GraphHeight);
  setMouseTracking(true);  // the labels follow the mouse also with no button held
}

void GraphPaintBox::paintEvent(QPaintEvent*) {
  // The canvas is re-rendered from show memory on every paint, before it is drawn, so the picture
  // matches the scenes as they stand at paint time.
  vcl::Guard(this, [this] { page_.PaintBoxGrafikPaint(); });
  // This `QImage` constructor uses `canvas_`'s bytes without copying them. A row is `GraphWidth *
  // 4` bytes, one 32-bit RGB value per pixel, so the canvas must hold `GraphWidth * GraphHeight`
  // such values. The image is used at once, while `canvas_` still exists.
  const QImage image(reinterpret_cast<const uchar*>(page_.Canvas().data()), GraphWidth, GraphHeight,
                     GraphWidth * 4, QImage::Format_RGB32);
  QPainter painter(this);
  painter.drawImage(0, 0, image);
}

void GraphPaintBox::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // The button and point are read into locals first, because the lambda captures them by
  // reference.
  const Qt::MouseButton button = event->button();
  vcl::Guard(this, [&] { page_.PaintBoxGrafikMouseDown(button, p.x(), p.y()); });
}

void GraphPaintBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  vcl::Guard(this, [&] { page_.PaintBoxGrafikMouseMove(p.x(), p.y()); });
}

// Any button's release ends the hold, whichever button started it.
void GraphPaintBox::mouseReleaseEvent(QMouseEvent*) {
  vcl::Guard(this, [this] { page_.PaintBoxGrafikMouseUp(); });
}

// ---- the page -----------------------------------------------------------------------------

GraphPage::GraphPage(PageHost& host, ConsoleState& state, QWidget* parent)
    : QWidget(parent), host_(host), st_(state) {
  setObjectName("GraphPage");
  // Until the first render, the canvas is the window colour, so an early paint shows a plain
  // background.
  canvas_.fill(palette().color(QPalette::Window).rgb());

  auto* page = new QVBoxLayout(this);
  page->addWidget(new vcl::Label("Динамика изменения канала по выделенным сценам ", this));
  auto* row = new QHBoxLayout;
  page->addLayout(row);

  auto* left = new QVBoxLayout;
  PaintBoxGrafik = new GraphPaintBox(*this, this);
  left->addWidget(PaintBoxGrafik);
  // Positions run from 0 to 254, and `Channel()` adds one, so the edited channel is 1..255.
  ScrollBarChanellGrafik = vcl::MakeScrollBar(this, "ScrollBarChanellGrafik", Qt::Horizontal, 0, 254, 10, 0,
                                              "Устанавливает номер редактируемого канала");
  left->addWidget(ScrollBarChanellGrafik);
  LabelNameChanel = vcl::MakeLabel(this, "LabelNameChanel", "Канал = 001");
  left->addWidget(LabelNameChanel);
  left->addStretch(1);
  row->addLayout(left);

  auto* right = new QVBoxLayout;
  auto* tools = new QHBoxLayout;
  auto makeTool = [this, tools](const char* name, const char* picture, const QString& hint) {
    auto* b = new vcl::SpeedButton(this);
    b->setObjectName(name);
    SetPicture(b, picture, {20, 20});
    MakeRaised(b);
    b->setToolTip(hint);
    tools->addWidget(b);
    return b;
  };
  SpeedButtonGrafArrow = makeTool("SpeedButtonGrafArrow", "grafarrow", "Устанавливать значение только одного канала");
  SpeedButtonGrafLine = makeTool("SpeedButtonGrafLine", "grafline",
                                 "Интерполировать уровни каналов. Начало - левая кнопка, конец - правая.");
  SpeedButtonGrafPen = makeTool("SpeedButtonGrafPen", "grafpen", "Повторять значение текущего канала во всех рабочих сценах");
  tools->addStretch(1);
  auto* toolGroup = new vcl::SpeedButtonGroup(this, false);
  for (auto* b : {SpeedButtonGrafArrow, SpeedButtonGrafLine, SpeedButtonGrafPen}) toolGroup->Add(b);
  // With Arrow down at the start, `Tool()` returns Arrow until another tool's button is pressed.
  SpeedButtonGrafArrow->SetDown(true);
  right->addLayout(tools);

  LabelGrafZoom = vcl::MakeLabel(this, "LabelGrafZoom", "Масштаб = 1/1 ");
  right->addWidget(LabelGrafZoom);
  ScrollBarGrafikZoom =
      vcl::MakeScrollBar(this, "ScrollBarGrafikZoom", Qt::Horizontal, 0, GraphZoomMaxPosition, 2, 0, "Масштаб сцен");
  right->addWidget(ScrollBarGrafikZoom);
  // The bar starts with range 0..0 and disabled. `ReturnGrafikLabel` later sets its maximum to
  // `HalfWidth - 1` and enables it only when `HalfWidth` is not 1.
  ScrollBarGrafikArea =
      vcl::MakeScrollBar(this, "ScrollBarGrafikArea", Qt::Horizontal, 0, 0, 10, 0, "Блок редактируемых сцен");
  ScrollBarGrafikArea->setEnabled(false);
  right->addWidget(ScrollBarGrafikArea);
  LabelScenaGrafikFrom = vcl::MakeLabel(this, "LabelScenaGrafikFrom", "от Сцены = 1");
  LabelScenaGrafikLast = vcl::MakeLabel(this, "LabelScenaGrafikLast", "до Сцены = 256");
  LabelScenaGrafik = vcl::MakeLabel(this, "LabelScenaGrafik", "Сцена = 200 ");
  // These starting texts last only until the first mouse move or label update replaces them.
  LabelLevelNewGrafik = vcl::MakeLabel(this, "LabelLevelNewGrafik", "Новый   уровень  канала = 256     100%");
  LabelLevelDmxGrafik = vcl::MakeLabel(this, "LabelLevelDmxGrafik", "Текущий уровень канала = 256     100%");
  for (QLabel* l : {LabelScenaGrafikFrom, LabelScenaGrafikLast, LabelScenaGrafik, LabelLevelNewGrafik,
                    LabelLevelDmxGrafik})
    right->addWidget(l);
  right->addSpacing(12);
  right->addWidget(new vcl::Label("Установить последнюю Сцену", this));
  ScrollBarMaxScenaGrafic = vcl::MakeScrollBar(this, "ScrollBarMaxScenaGrafic", Qt::Horizontal, 0, SceneMax, 10, 0,
                                               "Установка номера последней сцены");
  right->addWidget(ScrollBarMaxScenaGrafic);
  right->addStretch(1);
  row->addLayout(right, 1);
  page->addStretch(1);

  // `valueChanged` fires only when a position actually changes. A `setValue` made in code runs the
  // same change operation as an operator's drag.
  vcl::OnSignal(ScrollBarChanellGrafik, &QScrollBar::valueChanged, this, [this] { ScrollBarChanellGrafikChange(); });
  vcl::OnSignal(ScrollBarGrafikZoom, &QScrollBar::valueChanged, this, [this] { ScrollBarGrafikZoomChange(); });
  vcl::OnSignal(ScrollBarGrafikArea, &QScrollBar::valueChanged, this, [this] { ScrollBarGrafikAreaChange(); });
  vcl::OnSignal(ScrollBarMaxScenaGrafic, &QScrollBar::valueChanged, this, [this] { ScrollBarMaxScenaGraficChange(); });
}

GraphTool GraphPage::Tool() const {
  // Line is checked before Pen, and Arrow is the fallback when neither is down.
  if (SpeedButtonGrafLine->Down()) return GraphTool::Line;
  if (SpeedButtonGrafPen->Down()) return GraphTool::Pen;
  return GraphTool::Arrow;
}

// Bar position 0 gives channel 1, and 254 gives channel 255.
std::uint8_t GraphPage::Channel() const { return static_cast<std::uint8_t>(ScrollBarChanellGrafik->value() + 1); }

// Collects the zoom, block, channel, last scene (from the header cell), displayed scene and
// anchor, and lets `RenderGraph` rewrite `canvas_`. It asks for no repaint itself.
void GraphPage::PaintBoxGrafikPaint() {
  GraphView view;
  view.Zoom = Zoom;
  view.Block = Block();
  view.Channel = Channel();
  view.LastScene = st_.Cell(HdrLastScenePos);
  view.CurrentScene = st_.DisplayedScene;
  view.Anchor = GrafAnchor;
  RenderGraph(st_.ShowMemory(), view, canvas_);
}

void GraphPage::RepaintGrafik() {
  // Renders now so `Canvas()` is current at once. `update()` then schedules a paint event, which
  // renders again before drawing.
  PaintBoxGrafikPaint();
  PaintBoxGrafik->update();
}

void GraphPage::ReturnGrafikLabel() {
  // Shows the last scene stored in the header. When the bar already has that value, no change
  // operation runs.
  ScrollBarMaxScenaGrafic->setValue(st_.Cell(HdrLastScenePos));
  const std::uint8_t c = Channel();
  LabelNameChanel->setText(" Канал " + QString::number(c) + "  " +
                           QString::fromStdString(ChannelName(st_.ShowMemory(), c)));
  // Lowering the maximum clamps the block bar's value. That clamp emits `valueChanged`, which runs
  // `Redraw` inside this call, before `Block()` is read below.
  ScrollBarGrafikArea->setMaximum(Zoom.HalfWidth - 1);
  // The block counts from 0. With block 2 and 64 scenes per screen, first is 128, and the labels
  // read from scene 129 to scene 192.
  const int first = Block() * Zoom.ScenesPerScreen;
  LabelScenaGrafikFrom->setText("от Сцены = " + QString::number(first + 1));
  LabelScenaGrafikLast->setText("до Сцены = " + QString::number(first + Zoom.ScenesPerScreen));
  LabelGrafZoom->setText(" Масштаб = " + QString::number(Zoom.HalfWidth) + "/1");
  // At `HalfWidth` 1 the only block is 0, so the bar is disabled.
  ScrollBarGrafikArea->setEnabled(Zoom.HalfWidth != 1);
}

void GraphPage::GrafikLabel(int X, int Y) {
  // Maps the pixel through the current zoom and block to a zero-based scene and a level. The label
  // adds one to the scene.
  const GraphPoint p = GraphPointAt(Zoom, Block(), X, Y);
  const std::uint8_t c = Channel();
  // The stored level is read before any write below, so this label shows the scene's level from
  // before this mouse event.
  const std::uint8_t stored = DataRead(st_.ShowMemory(), static_cast<std::uint8_t>(p.Scene), c);
  LabelScenaGrafik->setText(" Сцена = " + QString::number(p.Scene + 1));
  LabelLevelNewGrafik->setText(" Новый уровень канала = " + Levels(p.Level));
  LabelLevelDmxGrafik->setText(" Уровень канала сцены " + QString::number(p.Scene + 1) + " = " + Levels(stored));
  // Only a held button writes. Moving without a button updates the labels alone.
  if (GrafMouseHeld) GraphToolWrite(st_.ShowMemory(), Tool(), c, p.Scene, p.Level);
}

void GraphPage::PaintBoxGrafikMouseDown(Qt::MouseButton button, int X, int Y) {
  // The hold is set before `GrafikLabel`, so the press itself already writes at the pressed point.
  GrafMouseHeld = 1;
  const int clicked = GraphPointAt(Zoom, Block(), X, Y).Scene;
  // A left press sets the Line tool's start. A right press keeps the earlier anchor as the ramp's
  // start.
  if (button == Qt::LeftButton) GrafAnchor = clicked;
  GrafikLabel(X, Y);
  // After `GrafikLabel`'s own write at the pressed point, a right press with the Line tool ramps
  // the channel from the anchor scene to the clicked scene.
  if (button == Qt::RightButton && Tool() == GraphTool::Line) GraphRamp(st_.ShowMemory(), Channel(), GrafAnchor, clicked);
  RepaintGrafik();
}

void GraphPage::PaintBoxGrafikMouseMove(int X, int Y) {
  GrafikLabel(X, Y);
  // Labels are text widgets and refresh themselves. The drawing is redone only while a button is
  // held, because only then has the show changed.
  if (GrafMouseHeld) RepaintGrafik();
}

void GraphPage::PaintBoxGrafikMouseUp() { GrafMouseHeld = 0; }

void GraphPage::Redraw() {
  ReturnGrafikLabel();
  RepaintGrafik();
}

void GraphPage::ScrollBarChanellGrafikChange() { Redraw(); }

void GraphPage::ScrollBarGrafikAreaChange() { Redraw(); }

void GraphPage::ScrollBarGrafikZoomChange() {
  // `Zoom` must be updated before `Redraw`, since the labels, block limit and rendering all read
  // it.
  Zoom = GraphZoomFor(ScrollBarGrafikZoom->value());
  Redraw();
}

void GraphPage::ScrollBarMaxScenaGraficChange() {
  // The bar's value is cast to one byte for the header cell. The whole window is then refreshed
  // through the host.
  st_.Cell(HdrLastScenePos) = static_cast<std::uint8_t>(ScrollBarMaxScenaGrafic->value());
  host_.Refresh();
}

void GraphPage::SetZoomPosition(int position) {
  ScrollBarGrafikZoom->setValue(position);
  // `Zoom` is recomputed even when the position was unchanged, because in that case `setValue`
  // emits no signal. This keeps `Zoom` matching the bar either way.
  Zoom = GraphZoomFor(ScrollBarGrafikZoom->value());
}

void GraphPage::Refresh() {
  ReturnGrafikLabel();
  RepaintGrafik();
}

void GraphPage::WheelStep(int wheelDelta) {
  QScrollBar* bar = ScrollBarChanellGrafik;
  // One channel per wheel event, whatever the delta's size. `setValue` clamps at positions 0 and
  // 254.
  bar->setValue(bar->value() + (wheelDelta > 0 ? 1 : wheelDelta < 0 ? -1 : 0));
}

}  // namespace orvi
