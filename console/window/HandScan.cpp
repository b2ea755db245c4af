/*
 * Builds the manual scanner window: a fixed-size dialog whose group box holds two bevel strips, a
 * hatched pad, a yellow marker under the pad and four check boxes. The pad turns mouse press, move
 * and release into signals carrying pad-local pixel positions. The window passes these through
 * PadCoordinate into the console state's pad variables, and calcMouse then moves the marker while
 * the button is held. calcMouse also gets the two levels from CalcPad, using the inversion and
 * swap boxes, writes them into the X and Y captions and asks the host to refresh. Each activation
 * or deactivation clears the priority flag and its box.
 */
#include "window/HandScan.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>

#include "vcl/vcl_guard.h"

using namespace orvi;

namespace {

// The client size is fixed; MakeBox clamps each box's left edge against ClientWidth so its caption
// stays inside.
constexpr int ClientWidth = 289;
constexpr int ClientHeight = 281;
constexpr int PadLeft = 16;
constexpr int PadTop = 16;
constexpr int MarkerSize = 20;
constexpr int CaptionMargin = 4;
const QColor SkyBlue(166, 202, 240);
const QColor Maroon(128, 0, 0);
const QColor OpenedColor(200, 200, 255);
const char* const BevelHint =
    "Положение курсора на поле воздействует на два канала, начиная с первой отметки в столбце =Выбор = ";

// A box at its place, moved left as far as its caption needs to stay whole inside the window.
QCheckBox* MakeBox(QWidget* parent, const char* name, const char* caption, const char* hint, int left, int top) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  box->setToolTip(hint);
  box->adjustSize();
  // For example, a box placed at 232 that is 70 pixels wide moves to min(232, 289 - 70) = 219.
  box->move(std::min(left, ClientWidth - box->width()), top);
  return box;
}

QFrame* MakeBevel(QWidget* parent, const char* name, const QRect& area) {
  auto* bevel = new QFrame(parent);
  bevel->setObjectName(name);
  bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  bevel->setGeometry(area);
  bevel->setToolTip(BevelHint);
  return bevel;
}

// The group's caption stands a few pixels in from the window's edge, where the style would put
// it right on the edge of a group that fills the window.
class CaptionInset : public QProxyStyle {
 public:
  // The proxy starts from the application's current style, so the group looks like the rest of the
  // window; as a child of the group it is deleted with the group.
  explicit CaptionInset(QObject* parent) : QProxyStyle(QApplication::style()->name()) { setParent(parent); }
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override {
    QRect r = QProxyStyle::subControlRect(control, option, sub, widget);
    // Only the group's label shifts, by CaptionMargin (4 px) to the right; the frame and any other
    // sub-control keep the base style's place.
    if (control == CC_GroupBox && sub == SC_GroupBoxLabel) r.translate(CaptionMargin, 0);
    return r;
  }
};

// Where the group's caption stands.
QRect CaptionRect(const QGroupBox* group) {
  // Builds the same style option the group paints with. The group's style is the CaptionInset set
  // in the constructor, so the rectangle returned already includes the 4 px inset.
  QStyleOptionGroupBox opt;
  opt.initFrom(group);
  opt.text = group->title();
  opt.lineWidth = 1;
  opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  opt.textAlignment = group->alignment();
  return group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
}

}  // namespace

namespace orvi {

PadShape::PadShape(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);  // moves without a button update the captions
  setCursor(Qt::CrossCursor);
}

void PadShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The cross-hatch brush leaves gaps, so the marker and the bevel strips under the pad show
  // through.
  p.fillRect(rect(), QBrush(palette().color(QPalette::Active, QPalette::Highlight), Qt::CrossPattern));
}

void PadShape::mousePressEvent(QMouseEvent* event) {
  // Positions are relative to the pad, not to the window or group.
  const QPoint pos = event->position().toPoint();
  emit MouseDown(pos.x(), pos.y());
}

void PadShape::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  emit MouseMove(pos.x(), pos.y());
}

void PadShape::mouseReleaseEvent(QMouseEvent*) { emit MouseUp(); }

MarkerShape::MarkerShape(QWidget* parent) : QWidget(parent) { setCursor(Qt::CrossCursor); }

void MarkerShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::yellow);
  p.drawEllipse(rect());
}

}  // namespace orvi

THandScanForm::THandScanForm(PageHost& host, ConsoleState& state)
    : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      host_(host),
      st_(state) {
  setObjectName("HandScanForm");
  setWindowTitle(QString());
  setFixedSize(ClientWidth, ClientHeight);
  move(303, 182);
  // Closing only hides it; it never decides whether the program ends.
  setAttribute(Qt::WA_QuitOnClose, false);

  GroupBoxXY = new QGroupBox("Ручное управление лучем сканера ", this);
  GroupBoxXY->setObjectName("GroupBoxXY");
  GroupBoxXY->setGeometry(0, 0, ClientWidth, ClientHeight);
  QPalette pal = GroupBoxXY->palette();
  pal.setColor(QPalette::Window, SkyBlue);
  pal.setColor(QPalette::WindowText, Maroon);
  pal.setColor(QPalette::ButtonText, Maroon);
  GroupBoxXY->setPalette(pal);
  GroupBoxXY->setAutoFillBackground(true);
  // The group takes ownership of the style through its parent.
  GroupBoxXY->setStyle(new CaptionInset(GroupBoxXY));

  // Later siblings lie above earlier ones: the strips, the pad, then the boxes over its corners.
  // The pad's hatching lets what lies below show through: the strips end where the pad begins,
  // so no bevel line runs through it.
  Bevel1 = MakeBevel(GroupBoxXY, "Bevel1", QRect(0, 0, PadLeft, ClientHeight));
  // The lower strip starts at the pad's bottom edge and fills the rest of the height, so it never
  // crosses the pad.
  Bevel2 = MakeBevel(GroupBoxXY, "Bevel2",
                     QRect(0, PadTop + ScanPadSize, ClientWidth, ClientHeight - PadTop - ScanPadSize));
  ShapeXY = new PadShape(GroupBoxXY);
  ShapeXY->setObjectName("ShapeXY");
  ShapeXY->setGeometry(PadLeft, PadTop, ScanPadSize, ScanPadSize);
  ShapeCentr = new MarkerShape(GroupBoxXY);
  ShapeCentr->setObjectName("ShapeCentr");
  ShapeCentr->setGeometry(132, 128, MarkerSize, MarkerSize);
  CheckBoxManualArea = MakeBox(GroupBoxXY, "CheckBoxManualArea", "Приоритет", "Управлять в любом режиме", 8, 16);
  CheckBoxY = MakeBox(GroupBoxXY, "CheckBoxY", "Y=255", "Инверсия по Y", 232, 8);
  CheckBoxX = MakeBox(GroupBoxXY, "CheckBoxX", "X=255", "Инверсия по X", 8, 136);
  CheckBoxX_Y = MakeBox(GroupBoxXY, "CheckBoxX_Y", "X<->Y", "Меняет местами координаты  X <> Y ", 232, 256);
  // The boxes stand clear of the caption, just below it where their place would cover it.
  const QRect caption = CaptionRect(GroupBoxXY);
  // For example, CheckBoxY at top 8 overlaps the caption row, so it drops to one pixel below the
  // caption and keeps its x.
  for (QCheckBox* box : {CheckBoxManualArea, CheckBoxY, CheckBoxX, CheckBoxX_Y})
    if (box->geometry().intersects(caption)) box->move(box->x(), caption.bottom() + 1);

  vcl::OnSignal(CheckBoxManualArea, &QCheckBox::toggled, this, [this] { CheckBoxManualAreaClick(); });
  vcl::OnSignal(ShapeXY, &PadShape::MouseDown, this, [this](int x, int y) { ShapeXYMouseDown(x, y); });
  vcl::OnSignal(ShapeXY, &PadShape::MouseMove, this, [this](int x, int y) { ShapeXYMouseMove(x, y); });
  vcl::OnSignal(ShapeXY, &PadShape::MouseUp, this, [this] { ShapeXYMouseUp(); });

  FormCreate();
}

void THandScanForm::FormCreate() {
  // The marker was created after the pad and would lie above it; stackUnder puts it below, so the
  // hatching covers it.
  ShapeCentr->stackUnder(ShapeXY);  // the pad's hatching is drawn over the marker
}

bool THandScanForm::event(QEvent* e) {
  // Both activation and deactivation reset the priority, so "Приоритет" must be ticked again each
  // time the window becomes active.
  if (e->type() == QEvent::WindowActivate) vcl::Guard(this, [this] { FormActivate(); });
  if (e->type() == QEvent::WindowDeactivate) vcl::Guard(this, [this] { FormDeactivate(); });
  return QWidget::event(e);
}

void THandScanForm::keyPressEvent(QKeyEvent* event) {
  // Only a bare Escape closes the window; Escape with any modifier goes on to the base handler.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void THandScanForm::FormActivate() {
  st_.Controls.Pad.PadPriority = false;
  CheckBoxManualArea->setChecked(false);
}

void THandScanForm::FormDeactivate() { FormActivate(); }

void THandScanForm::Open() {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, OpenedColor);
  setPalette(pal);
  setAutoFillBackground(true);
  // Clears a press whose release may have happened while the window was hidden; otherwise moves
  // made without a button would still drag the marker.
  st_.Controls.Pad.PadMouseDown = false;
  show();
  raise();
  activateWindow();
}

// This also runs when FormActivate unticks the box, because setChecked emits toggled.
void THandScanForm::CheckBoxManualAreaClick() { st_.Controls.Pad.PadPriority = CheckBoxManualArea->isChecked(); }

void THandScanForm::ShapeXYMouseDown(int x, int y) {
  st_.Controls.Pad.PadMouseDown = true;
  st_.Controls.Pad.PadMouseX = PadCoordinate(x);
  st_.Controls.Pad.PadMouseY = PadCoordinate(y);
  calcMouse();
}

void THandScanForm::ShapeXYMouseMove(int x, int y) {
  // Mouse tracking is on, so the coordinates and captions follow the cursor even with no button
  // held; the marker moves only during a press.
  st_.Controls.Pad.PadMouseX = PadCoordinate(x);
  st_.Controls.Pad.PadMouseY = PadCoordinate(y);
  calcMouse();
}

void THandScanForm::ShapeXYMouseUp() { st_.Controls.Pad.PadMouseDown = false; }

void THandScanForm::calcMouse() {
  PadState& pad = st_.Controls.Pad;
  const PadAxes axes{CheckBoxX->isChecked(), CheckBoxY->isChecked(), CheckBoxX_Y->isChecked()};
  // The offset is width/2 - 19 = 10 - 19 = -9. With the pad at x 16 and PadMouseX 100, the
  // marker's left edge goes to 16 + 100 - 9 = 107.
  if (pad.PadMouseDown)
    ShapeCentr->move(ShapeXY->x() + pad.PadMouseX + ShapeCentr->width() / 2 - 19,
                     ShapeXY->y() + pad.PadMouseY + ShapeCentr->height() / 2 - 19);
  const PadLevels levels = CalcPad(pad, st_.data, axes, [this] { st_.ShowStripSelection(); });
  CheckBoxX->setText(QString("X=%1").arg(levels.x));
  CheckBoxY->setText(QString("Y=%1").arg(levels.y));
  // Runs on every press and move, so the host's pages refresh as often as the pad's levels change.
  host_.Refresh();
}
