/*
 * Edits, on a 256-pixel pad, the path that a pair of neighbouring channels traces through a range
 * of scenes: each scene's two levels are one point, joined in scene order. XYPad only paints and
 * forwards mouse events. EditXYPage turns positions into levels and finds and drags scene points.
 * It hands shifts, mirrors, size, rotation, figures and pair copies to the orvi free functions
 * over ConsoleState's show memory. Path() is rebuilt from the first pair bar and the two scene
 * spin edits on each use, so every operation follows the controls as they stand. A free-running
 * timer repeats the held shift or size button.
 */
#include "pages/EditXYPage.h"

#include <QEvent>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <utility>

#include "pages/ButtonPicture.h"
#include "vcl/vcl_label.h"
#include "vcl/vcl_scrollbar.h"
#include "show/Channels.h"
#include "vcl/vcl_guard.h"

namespace orvi {
namespace {

// One pixel per level step, so the pad draws each point at its levels with no scaling, only y
// flipped.
constexpr int XYPadSize = 256;

constexpr QSize OperationPicture(20, 20), FigurePicture(24, 24);

// A raised button with a picture (or a caption when `picture` is empty).
vcl::SpeedButton* MakeButton(QWidget* parent, const QString& name, const QString& picture, const char* hint) {
  auto* b = new vcl::SpeedButton(parent);
  b->setObjectName(name);
  if (!picture.isEmpty()) SetPicture(b, picture, OperationPicture);
  b->setToolTip(hint);
  b->setCursor(Qt::PointingHandCursor);
  MakeRaised(b);
  return b;
}

// The button face of a figure: the figure itself as its generator draws it at the start values,
// at 1x and at 2x.
QIcon FigureIcon(XYFigure figure) {
  // A scratch ShowImage, so drawing the button face never touches the show.
  const auto scratch = std::make_unique<ShowImage>();
  const XYPath path{0, 1, 32};
  // 200 and 7 are the start values of ScrollBarEditMaxX and ScrollBarEditWide, so the face shows
  // what a click at those values draws.
  MakeXYFigure(*scratch, path, figure, 200, 7);
  QIcon icon;
  for (int scale : {1, 2}) {
    const int side = FigurePicture.width() * scale;
    QPolygonF line;
    for (int s = path.FirstScene(); s <= path.LastScene(); ++s) {
      const PadPoint p = ReadPoint(*scratch, 0, s);
      // Pad levels map to pixel centres with y flipped: on the 24-pixel face, level y = 255 lands
      // at 0.5 * 24 / 256 ≈ 0.05 (top) and y = 0 at about 23.95 (bottom).
      line << QPointF((p.x + 0.5) * side / 256.0, (255.5 - p.y) * side / 256.0);
    }
    QPixmap pix(side, side);
    pix.fill(Qt::transparent);
    QPainter painter(&pix);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 255), 1.6 * scale));
    painter.drawPolyline(line);
    painter.end();
    icon.addPixmap(pix);
  }
  return icon;
}

QString NameLabel(const ShowImage& show, int channel) {
  return "Ch" + QString::number(channel) + "  " +
         QString::fromStdString(ChannelName(show, channel));
}

}  // namespace

// ---- the pad ------------------------------------------------------------------------------

XYPad::XYPad(EditXYPage& page, QWidget* parent) : QWidget(parent), page_(page) {
  setObjectName("PaintBoxXY");
  setFixedSize(XYPadSize, XYPadSize);
  setMouseTracking(true);  // moves without a button update the position labels
  setToolTip("Переместить сцену в X-Y");
  // paintEvent fills the whole rect, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

bool XYPad::event(QEvent* e) {
  // Until a search finds a scene the pad shows no tooltip; the event is accepted as handled so
  // none appears.
  if (e->type() == QEvent::ToolTip && !ShowHint) {
    e->ignore();
    return true;
  }
  return QWidget::event(e);
}

void XYPad::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Base shape: white fill, black 1-pixel outline.
  p.fillRect(rect(), Qt::white);
  p.setPen(Qt::black);
  p.drawRect(0, 0, XYPadSize - 1, XYPadSize - 1);
  // Drawn in this order so the grid lies on the white and the path over the grid.
  page_.GrideXY(p);
  page_.VisibleXY(p);
}

void XYPad::mousePressEvent(QMouseEvent* e) {
  const Qt::MouseButton button = e->button();
  const QPoint pos = e->position().toPoint();
  vcl::Guard(window(), [&] { page_.PaintBoxXYMouseDown(button, pos); });
}

void XYPad::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  vcl::Guard(window(), [&] { page_.PaintBoxXYMouseMove(pos); });
}

void XYPad::mouseReleaseEvent(QMouseEvent*) {
  vcl::Guard(window(), [&] { page_.PaintBoxXYMouseUp(); });
}

// ---- the page -----------------------------------------------------------------------------

EditXYPage::EditXYPage(PageHost& host, ConsoleState& state, QWidget* parent)
    : QWidget(parent), TimerRepeatButton(this), host_(host), st_(state) {
  setObjectName("EditXYPage");
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  LabelHeading = new vcl::Label("Динамика изменения двух соседних каналов по выделенным сценам ", this);
  LabelHeading->setObjectName("LabelHeadingXY");
  page->addWidget(LabelHeading);
  auto* row = new QHBoxLayout;
  page->addLayout(row, 1);
  row->addWidget(BuildPad());
  auto* right = new QVBoxLayout;
  right->addWidget(BuildOperations());
  right->addWidget(BuildPairs());
  right->addWidget(BuildFigures());
  right->addStretch(1);
  row->addLayout(right, 1);

  // Auto-repeat of the shift and size buttons: runs from the start and is never stopped.
  TimerRepeatButton.SetInterval(700);
  // The handler acts only when RepeatCode holds a repeating operation, so between presses its
  // ticks change nothing.
  TimerRepeatButton.SetOnTimer([this] { TimerRepeatButtonTimer(); });
  TimerRepeatButton.SetEnabled(true);
  // Fills the pair, rotation and figure labels from the start values, since no handler ran while
  // building.
  ShowLabels();
}

QWidget* EditXYPage::BuildPad() {
  auto* box = new QWidget(this);
  auto* v = new QVBoxLayout(box);
  PaintBoxXY = new XYPad(*this, box);
  v->addWidget(PaintBoxXY);

  auto* current = new QGroupBox("Текущие", box);
  current->setObjectName("GroupBoxCurrentXY");
  auto* c = new QHBoxLayout(current);
  LabelESPosX = new vcl::Label("X = 0", current);
  LabelESPosX->setObjectName("LabelESPosX");
  LabelESPosY = new vcl::Label("Y = 0", current);
  LabelESPosY->setObjectName("LabelESPosY");
  LabelEXYscena = new vcl::Label(" Сцена ? ", current);
  LabelEXYscena->setObjectName("LabelEXYscena");
  LabelEXYscena->setStyleSheet("color: red;");
  c->addWidget(LabelESPosX);
  c->addWidget(LabelESPosY);
  c->addWidget(LabelEXYscena, 1);
  v->addWidget(current);

  auto* range = new QGridLayout;
  SpinEditESSfrom = new vcl::SpinEdit(box);
  SpinEditESSfrom->setObjectName("SpinEditESSfrom");
  // From stays in 1..250 and To in 2..255; their change handlers also keep From no higher than To.
  SpinEditESSfrom->SetRange(1, 250);
  SpinEditESSfrom->SetValue(1);
  SpinEditESSto = new vcl::SpinEdit(box);
  SpinEditESSto->setObjectName("SpinEditESSto");
  SpinEditESSto->SetRange(2, 255);
  SpinEditESSto->SetValue(32);
  range->addWidget(new vcl::Label("От Сцены", box), 0, 0);
  range->addWidget(SpinEditESSfrom, 0, 1);
  range->addWidget(new vcl::Label("До Сцены", box), 1, 0);
  range->addWidget(SpinEditESSto, 1, 1);
  CheckBoxEditXYAllScenes = new QCheckBox("Все сцены", box);
  CheckBoxEditXYAllScenes->setObjectName("CheckBoxEditXYAllScenes");
  CheckBoxEditXYAllScenes->setChecked(true);
  CheckBoxAllScen = new QCheckBox("Менять Сцену", box);
  CheckBoxAllScen->setObjectName("CheckBoxAllScen");
  CheckBoxAllScen->setToolTip("Перетаскивание луча меняет текущую сцену");
  // Все сцены makes every relabel reset the range to all scenes; Менять Сцену lets a left click on
  // a point make that scene the current one.
  CheckBoxAllScen->setChecked(true);
  range->addWidget(CheckBoxEditXYAllScenes, 0, 2);
  range->addWidget(CheckBoxAllScen, 1, 2);
  v->addLayout(range);
  v->addStretch(1);

  // Handlers are bound once the start values stand, so building the page runs none of them.
  // The range handlers rewrite the fields: they wait until a typed number is finished.
  SpinEditESSfrom->SetChangeOnFinish(true);
  SpinEditESSto->SetChangeOnFinish(true);
  SpinEditESSfrom->SetOnChange([this] { SpinEditESSfromChange(); });
  SpinEditESSto->SetOnChange([this] { SpinEditESStoChange(); });
  vcl::OnSignal(CheckBoxEditXYAllScenes, &QCheckBox::toggled, this, [this] { CheckBoxEditXYAllScenesClick(); });
  return box;
}

QWidget* EditXYPage::BuildOperations() {
  auto* box = new QWidget(this);
  auto* h = new QHBoxLayout(box);
  h->setContentsMargins(0, 0, 0, 0);

  // Shift and size: the operation at once on the press, repeated by the timer while held.
  struct Repeating { const char* name; const char* picture; const char* hint; int op; };
  const Repeating shifts[] = {
      {"SpeedButtonEditPosLeft", "xyleft", "Смещение фигуры", XYLeft},
      {"SpeedButtonEditPosDown", "xydown", "Смещение фигуры", XYDown},
      {"SpeedButtonEditPosUp", "xyup", "Смещение фигуры", XYUp},
      {"SpeedButtonEditPosRight", "xyright", "Смещение фигуры", XYRight},
  };
  const Repeating sizes[] = {
      {"SpeedButtonEditRazmerMore", "xygrow", "Увеличить фигуру", XYGrow},
      {"SpeedButtonEditRazmerMene", "xyshrink", "Уменьшить фигуру", XYShrink},
  };
  auto repeating = [this](QWidget* parent, const Repeating& r) {
    vcl::SpeedButton* b = MakeButton(parent, r.name, r.picture, r.hint);
    b->SetOnMouseDown([this, op = r.op](Qt::MouseButton button) {
      // The pressed mouse button is kept so that a later release of that button, wherever it
      // lands, can end the repeat.
      repeatMouseButton_ = button;
      RepeatButtonMouseDown(op);
    });
    // The page filters the button's own events to catch its release; the xyRepeat property marks
    // it for eventFilter.
    b->installEventFilter(this);
    b->setProperty("xyRepeat", true);
    return b;
  };

  auto* pos = new QGroupBox("Положение", box);
  pos->setObjectName("GroupBoxPosition");
  auto* cross = new QGridLayout(pos);
  const QPoint cells[] = {{0, 1}, {1, 2}, {1, 0}, {2, 1}};  // left, down, up, right: column, row
  // The four shift buttons form a cross: up at the top centre, left and right in the middle row,
  // down below.
  for (int i = 0; i < 4; ++i) cross->addWidget(repeating(pos, shifts[i]), cells[i].y(), cells[i].x());
  h->addWidget(pos);

  auto* mirror = new QGroupBox("Отражение ", box);
  mirror->setObjectName("GroupBoxMirror");
  auto* mv = new QVBoxLayout(mirror);
  const std::pair<const char*, int> mirrors[] = {{"SpeedButtonGorizontMirror", XYMirrorX},
                                                 {"SpeedButtonVerticalMirror", XYMirrorY}};
  for (const auto& [name, op] : mirrors) {
    vcl::SpeedButton* b = MakeButton(mirror, name, op == XYMirrorX ? "xymirrorx" : "xymirrory", "Зеркальное отображение");
    // Mirrors act once on the press and clear RepeatCode, ending any repeat still set.
    b->SetOnMouseDown([this, op = op](Qt::MouseButton) { MirrorButtonMouseDown(op); });
    mv->addWidget(b);
  }
  h->addWidget(mirror);

  auto* size = new QGroupBox("Размер ", box);
  size->setObjectName("GroupBoxSize");
  auto* sv = new QVBoxLayout(size);
  for (const Repeating& r : sizes) sv->addWidget(repeating(size, r));
  h->addWidget(size);

  auto* rotate = new QGroupBox("Поворот", box);
  rotate->setObjectName("GroupBoxRotate");
  auto* rv = new QVBoxLayout(rotate);
  // The page's bars move by a tenth of their range on a large change.
  ScrollBarRotate = vcl::MakeScrollBar(rotate, "ScrollBarRotate", Qt::Horizontal, 1, 359, (359 - 1) / 10, 45);
  ScrollBarRotate->setMinimumWidth(120);
  LabelEditRL = new vcl::Label("Вправо 45", rotate);
  LabelEditRL->setObjectName("LabelEditRL");
  SpeedButtonRotateLeft = MakeButton(rotate, "SpeedButtonRotateLeft", "xyrotate", "Выполнить поворот ");
  SpeedButtonRotateLeft->SetOnClick([this] { SpeedButtonRotateLeftClick(); });
  rv->addWidget(ScrollBarRotate);
  rv->addWidget(LabelEditRL);
  rv->addWidget(SpeedButtonRotateLeft);
  // Moving the rotation bar only relabels, and may reset the range; the rotation itself waits for
  // SpeedButtonRotateLeft.
  vcl::OnSignal(ScrollBarRotate, &QScrollBar::valueChanged, this, [this] { ReLabelEdiXY(); });
  h->addWidget(rotate, 1);
  return box;
}

QWidget* EditXYPage::BuildPairs() {
  auto* group = new QGroupBox("Редактируемые Каналы ", this);
  group->setObjectName("GroupBoxEditXYPairs");
  auto* g = new QGridLayout(group);
  // Four pairs; bar k picks the first channel of pair k, whose labels name channels p + 1 and p +
  // 2.
  for (int k = 0; k < 4; ++k) {
    QScrollBar* bar = vcl::MakeScrollBar(group, QString("ScrollBarEditXYCh%1").arg(k + 1), Qt::Horizontal, 0,
                                         XYPairMax, XYPairMax / 10, 0);
    bar->setMinimumWidth(120);
    ScrollBarEditXYCh[k] = bar;
    // The labels take the width their columns give them whatever they say (a longer text is
    // cut), so no channel number or name moves the bars and their arrows.
    const auto pairLabel = [group](const QString& name) {
      auto* label = new vcl::Label(group);
      label->setObjectName(name);
      label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      label->setMinimumWidth(label->fontMetrics().horizontalAdvance("Ch255  Name"));
      return label;
    };
    LabelXYareaFirrtName[k] = pairLabel(QString("LabelXYareaFirrtName%1").arg(k + 1));
    LabelXYareaSecondName[k] = pairLabel(QString("LabelXYareaSecondName%1").arg(k + 1));
    g->addWidget(bar, k, 1);
    g->addWidget(LabelXYareaFirrtName[k], k, 2);
    g->addWidget(LabelXYareaSecondName[k], k, 3);
    // Only pairs 2 to 4 get a check box, stored at k - 1: pair 1 is the source of copies and of
    // every path operation.
    if (k > 0) {
      auto* box = new QCheckBox(group);
      box->setObjectName(QString("CheckBoxEditXY%1").arg(k + 1));
      box->setToolTip("При включенном флажке содежимое Редактируемого поля  записывается в память");
      CheckBoxEditXY[static_cast<std::size_t>(k - 1)] = box;
      g->addWidget(box, k, 0);
    }
    // All four bars share one handler, which relabels and repaints; only the first bar feeds
    // Path().
    vcl::OnSignal(bar, &QScrollBar::valueChanged, this, [this] { ScrollBarEditXYCh1Change(); });
  }
  SpeedButtonEditXYcopy = MakeButton(group, "SpeedButtonEditXYcopy", "xycopy",
                                     "Выполнить копирование в каналы, выбранные флажками ");
  SpeedButtonEditXYcopy->SetOnClick([this] { SpeedButtonEditXYcopyClick(); });
  // The copy button spans rows 1 to 3, beside the pairs it copies to.
  g->addWidget(SpeedButtonEditXYcopy, 1, 4, 3, 1);
  g->setColumnStretch(1, 3);
  g->setColumnStretch(2, 2);
  g->setColumnStretch(3, 2);
  return group;
}

QWidget* EditXYPage::BuildFigures() {
  auto* group = new QGroupBox("Создание Фигур ", this);
  group->setObjectName("GroupBoxFigures");
  // The buttons, the size bar S and the label on the left; the option bar W upright on the right.
  auto* h = new QHBoxLayout(group);
  auto* left = new QVBoxLayout;
  auto* buttons = new QHBoxLayout;
  struct Figure { const char* name; XYFigure figure; const char* caption; };
  const Figure figures[] = {
      {"SpeedButtonEditXYmadeLine", XYFigure::Line, nullptr},
      {"SpeedButtonEditXYmadeTreug", XYFigure::Triangle, nullptr},
      {"SpeedButtonEditXYmadeRect", XYFigure::Rectangle, nullptr},
      {"SpeedButtonEditXYmadeSix", XYFigure::Cross, "X"},
      {"SpeedButtonEditXYmadeSnake", XYFigure::Snake, nullptr},
      {"SpeedButtonEditXYmadeCucle", XYFigure::Circle, nullptr},
      {"SpeedButtonEditXYmade8", XYFigure::Eight, "8"},
      {"SpeedButtonEditXYmadePent", XYFigure::FourCircles, "88"},
      {"SpeedButtonEditSpiral", XYFigure::Spiral, nullptr},
  };
  QFont captionFont("Arial");
  captionFont.setBold(true);
  for (const Figure& f : figures) {
    vcl::SpeedButton* b = MakeButton(group, f.name, {}, "Вычертить фигугу по сценам");
    // Cross, Eight and FourCircles show blue captions instead of drawn faces.
    if (f.caption) {
      b->setText(f.caption);
      b->setFont(captionFont);
      b->setStyleSheet("color: blue;");
    } else {
      // The spiral as its generator draws it at the start values is a jagged star: its face is
      // drawn instead.
      b->setIcon(f.figure == XYFigure::Spiral ? ButtonPicture("spiral") : FigureIcon(f.figure));
      b->setIconSize(FigurePicture);
    }
    b->SetOnClick([this, figure = f.figure] { SpeedButtonEditXYmadeClick(figure); });
    buttons->addWidget(b);
  }
  ScrollBarEditMaxX = vcl::MakeScrollBar(group, "ScrollBarEditMaxX", Qt::Horizontal, XYFigureSizeMin, XYFigureSizeMax,
                                         (XYFigureSizeMax - XYFigureSizeMin) / 10, 200, "размер создаваемой фигуры");
  ScrollBarEditMaxX->setMinimumWidth(120);
  ScrollBarEditWide = vcl::MakeScrollBar(group, "ScrollBarEditWide", Qt::Vertical, 0, XYFigureOptionMax,
                                         XYFigureOptionMax / 10, 7, "вид или длинна конца фигуры");
  LabelmadeFigure = new vcl::Label(group);
  LabelmadeFigure->setObjectName("LabelmadeFigure");
  left->addLayout(buttons);
  left->addWidget(ScrollBarEditMaxX);
  left->addWidget(LabelmadeFigure);
  left->addStretch(1);
  h->addLayout(left, 1);
  // W as long as the other option bars are wide, with room between it and the buttons.
  ScrollBarEditWide->setFixedHeight(ScrollBarEditMaxX->minimumWidth());
  h->addSpacing(12);
  h->addWidget(ScrollBarEditWide, 0, Qt::AlignTop);
  for (QScrollBar* bar : {ScrollBarEditMaxX, ScrollBarEditWide})
    vcl::OnSignal(bar, &QScrollBar::valueChanged, this, [this] { ReLabelEdiXY(); });
  return group;
}

XYPath EditXYPage::Path() const {
  // Built afresh on each call from the first pair bar and the From and To spin edits.
  return {ScrollBarEditXYCh[0]->value(), SpinEditESSfrom->Value(), SpinEditESSto->Value()};
}

void EditXYPage::SetPadHint(bool on) { PaintBoxXY->ShowHint = on; }

// ---- labels, range, drawing ---------------------------------------------------------------

void EditXYPage::ReLabelEdiXY() {
  LabelEXYscena->setText(" Сцена ? ");
  SetPadHint(false);
  // With Все сцены checked, any relabel resets the range to 1 .. last-scene cell + 1: a last-scene
  // cell of 31 gives 1..32.
  if (CheckBoxEditXYAllScenes->isChecked()) {
    SpinEditESSfrom->SetValue(1);
    SpinEditESSto->SetValue(st_.Cell(HdrLastScenePos) + 1);
  }
  ShowLabels();
}

void EditXYPage::ShowLabels() {
  const ShowImage& m = st_.ShowMemory();
  for (std::size_t k = 0; k < ScrollBarEditXYCh.size(); ++k) {
    const int p = ScrollBarEditXYCh[k]->value();
    // A bar at 0 names channels 1 and 2, a bar at 10 channels 11 and 12.
    for (const auto& [label, channel] : {std::pair{LabelXYareaFirrtName[k], p + 1}, std::pair{LabelXYareaSecondName[k], p + 2}}) {
      label->setText(NameLabel(m, channel));
      label->setToolTip(label->text());  // the whole text where the column cuts it
    }
  }
  const int r = ScrollBarRotate->value();
  // Below 180 the angle reads as a right turn, from 180 up as a left turn by 360 - r: r = 270
  // shows Влево 90, r = 180 shows Влево 180.
  LabelEditRL->setText(r < 180 ? "Вправо " + QString::number(r) : "Влево " + QString::number(360 - r));
  LabelmadeFigure->setText(" Размер фигуры " + QString::number(ScrollBarEditMaxX->value()) + "       Опция " +
                           QString::number(ScrollBarEditWide->value()));
}

// Repaints the pad only; paintEvent reads the path from show memory again.
void EditXYPage::ReturnEditXY() { PaintBoxXY->update(); }

void EditXYPage::GrideXY(QPainter& p) const {
  const auto cross = [&p](int at) {
    // Lines stop at 255, inside the 256-pixel pad.
    p.drawLine(at, 0, at, 255);
    p.drawLine(0, at, 255, at);
  };
  p.setPen(QPen(QColor(128, 128, 128), 1));
  // Seven grey lines each way, 16 apart (143..239 and 111 down to 15), then the black centre lines
  // at 127 drawn over them.
  for (int d = 16; d <= 112; d += 16) {
    cross(127 + d);
    cross(127 - d);
  }
  p.setPen(QPen(Qt::black, 1));
  cross(127);
}

void EditXYPage::VisibleXY(QPainter& p) const {
  const XYPath path = Path();
  const int first = path.FirstScene();
  const int last = path.LastScene();
  // An empty range draws no path.
  if (first > last) return;
  const auto at = [&](int s) {
    const PadPoint pt = ReadPoint(st_.ShowMemory(), path.Pair(), s);
    // Levels grow upward and pixels downward, hence 255 - y: level 0 is the bottom row.
    return QPoint(pt.x, 255 - pt.y);
  };
  p.setPen(QPen(QColor(0, 0, 255), 1));
  QPoint prev = at(first);
  // The first point is a larger light green square, later ones dark green, and the last is
  // repainted red; with a single scene that one point ends red.
  p.fillRect(QRect(prev.x() - 4, prev.y() - 4, 8, 8), QColor(0, 255, 0));
  for (int s = first + 1; s <= last; ++s) {
    const QPoint cur = at(s);
    p.fillRect(QRect(cur.x() - 3, cur.y() - 3, 6, 6), QColor(0, 128, 0));
    p.drawLine(prev, cur);
    prev = cur;
  }
  p.fillRect(QRect(prev.x() - 3, prev.y() - 3, 6, 6), QColor(255, 0, 0));
}

void EditXYPage::ScrollBarEditXYCh1Change() {
  ReLabelEdiXY();
  ReturnEditXY();
}

void EditXYPage::SpinEditESSfromChange() {
  // A From above To is pulled down to To: From 40 with To 32 becomes 32.
  if (SpinEditESSfrom->Value() >= SpinEditESSto->Value()) SpinEditESSfrom->SetValue(SpinEditESSto->Value());
  ReturnEditXY();
}

void EditXYPage::SpinEditESStoChange() {
  // A To below From is raised to From: To 10 with From 20 becomes 20.
  if (SpinEditESSfrom->Value() >= SpinEditESSto->Value()) SpinEditESSto->SetValue(SpinEditESSfrom->Value());
  ReturnEditXY();
}

// ---- pad mouse ----------------------------------------------------------------------------

QPoint EditXYPage::PadLevel(QPoint pos) const {
  // Pixels past the edges clamp to the edge levels, and y is flipped: pixel row 0 is level
  // LevelMax.
  return {std::clamp(pos.x(), 0, LevelMax), LevelMax - std::clamp(pos.y(), 0, LevelMax)};
}

void EditXYPage::SearchScena(int x, int y) {
  const std::optional<int> s = orvi::SearchScena(st_.ShowMemory(), Path(), x, y);
  if (!s) return;  // the scene found before stays
  FoundScene = *s;
  // The label numbers scenes from 1, one above the found index.
  LabelEXYscena->setText(" Сцена " + QString::number(*s + 1));
  SetPadHint(true);
  PaintBoxXY->setToolTip("Переместить сцену " + QString::number(*s + 1));
}

void EditXYPage::PaintBoxXYMouseDown(Qt::MouseButton button, QPoint pos) {
  const QPoint level = PadLevel(pos);
  if (button == Qt::LeftButton) XYMouseMode = 1;
  else if (button == Qt::RightButton) XYMouseMode = 2;
  // Cleared first so that only a scene found by this press counts; a right press does not search,
  // so it cannot change the scene.
  FoundScene = XYNoScene;
  if (XYMouseMode == 1) SearchScena(level.x(), level.y());
  // No scene change while playing, when nothing was found, or when Менять Сцену is off.
  if (st_.data.PlayMode || FoundScene >= XYNoScene || !CheckBoxAllScen->isChecked()) return;
  st_.Cell(HdrCurScenePos) = static_cast<std::uint8_t>(FoundScene);
  // The last-scene cell rises to cover a chosen scene past it, so the show's range includes that
  // scene.
  if (FoundScene > st_.Cell(HdrLastScenePos)) st_.Cell(HdrLastScenePos) = static_cast<std::uint8_t>(FoundScene);
  st_.SceneNumbersChanged.Emit();
}

void EditXYPage::PaintBoxXYMouseMove(QPoint pos) {
  const QPoint level = PadLevel(pos);
  LabelESPosY->setText("Y = " + QString::number(level.y()));
  LabelESPosX->setText("X = " + QString::number(level.x()));
  LabelEXYscena->setText("  ");
  SetPadHint(false);
  // The search runs on every move, with or without a button, so mid-drag FoundScene can switch to
  // another scene found under the cursor, and that scene gets the write.
  SearchScena(level.x(), level.y());
  // Writes only while left-dragging and only for a FoundScene below SceneCount - 1.
  if (XYMouseMode == 1 && FoundScene < SceneCount - 1) {
    WritePoint(st_.ShowMemory(), Path().Pair(), FoundScene,
               {static_cast<std::uint8_t>(level.x()), static_cast<std::uint8_t>(level.y())});
  } else if (XYMouseMode == 2) {
    // A right drag changes nothing here but the label and the cursor.
    LabelEXYscena->setText(" Размер ");
  }
  if (XYMouseMode == 1) PaintBoxXY->setCursor(Qt::DragMoveCursor);
  else if (XYMouseMode == 2) PaintBoxXY->setCursor(Qt::SizeAllCursor);
  ReturnEditXY();
}

void EditXYPage::PaintBoxXYMouseUp() {
  // Ends either drag mode and hides the tooltip until the next search finds a scene.
  PaintBoxXY->unsetCursor();
  XYMouseMode = 0;
  LabelEXYscena->setText(" ");
  SetPadHint(false);
}

// ---- path operations ----------------------------------------------------------------------

void EditXYPage::ButtonRepeat(int op) {
  // Each shift, size or mirror step goes through here and repaints.
  orvi::ButtonRepeat(st_.ShowMemory(), Path(), op);
  ReturnEditXY();
}

void EditXYPage::RepeatButtonMouseDown(int op) {
  RepeatCode = op;
  // While held, the whole application is watched: a release that does not reach the button (it
  // went to another window or widget) and the main window's deactivation (another window, a box
  // opening mid-hold) end the repeat as the button's own release does.
  qApp->installEventFilter(this);
  // The first step runs at once on the press; the timer supplies the repeats.
  ButtonRepeat(op);
}

void EditXYPage::SpeedButtonEditPosLeftMouseUp() {
  // Shared by every repeating button: the interval goes back to 1000, so the next hold starts
  // slower than the 50 of a running repeat, and the filter on qApp is dropped. One release can
  // reach this twice, through the button's filter and the application's, and the second call only
  // repeats these resets.
  RepeatCode = 0;
  TimerRepeatButton.SetInterval(1000);
  qApp->removeEventFilter(this);
}

void EditXYPage::MirrorButtonMouseDown(int op) {
  RepeatCode = 0;
  ButtonRepeat(op);
}

void EditXYPage::TimerRepeatButtonTimer() {
  if (!IsRepeatingOp(RepeatCode)) return;
  // Once a tick finds a held button, the repeats run every 50 ms until the release.
  TimerRepeatButton.SetInterval(50);
  ButtonRepeat(RepeatCode);
}

bool EditXYPage::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // A release on any xyRepeat button ends the repeat even when RepeatCode is 0.
  bool ends = type == QEvent::MouseButtonRelease && watched->property("xyRepeat").toBool();
  // The wider endings apply only while a repeat is held.
  if (RepeatCode != 0) {
    ends = ends || (type == QEvent::WindowDeactivate && watched == window()) ||
           (type == QEvent::MouseButtonRelease &&
            static_cast<const QMouseEvent*>(event)->button() == repeatMouseButton_);
  }
  if (ends) vcl::Guard(this, [this] { SpeedButtonEditPosLeftMouseUp(); });
  // Returns the base result, so the watched events still reach their targets.
  return QWidget::eventFilter(watched, event);
}

void EditXYPage::RotateArea(int angle) {
  orvi::RotateArea(st_.ShowMemory(), Path(), angle);
  ReturnEditXY();
}

void EditXYPage::SpeedButtonEditXYcopyClick() {
  // Keeps an undo copy before the copy overwrites the target pairs.
  host_.KeepUndoCopy();
  std::array<int, 3> targets{};
  std::array<bool, 3> enabled{};
  for (std::size_t k = 0; k < 3; ++k) {
    // Targets are the pairs on bars 2..4, each used only if its check box is on; pair 1, through
    // Path(), is the source.
    targets[k] = ScrollBarEditXYCh[k + 1]->value();
    enabled[k] = CheckBoxEditXY[k]->isChecked();
  }
  CopyPairs(st_.ShowMemory(), Path(), targets, enabled);
}

void EditXYPage::SpeedButtonEditXYmadeClick(XYFigure figure) {
  // Size and option come straight from the S and W bars, as LabelmadeFigure shows them.
  MakeXYFigure(st_.ShowMemory(), Path(), figure, ScrollBarEditMaxX->value(), ScrollBarEditWide->value());
  ReturnEditXY();
}

void EditXYPage::Refresh() {
  ReLabelEdiXY();
  // While playing, the pad is left as it is.
  if (!st_.data.PlayMode) {
    XYMouseMode = 0;  // a refresh ends a point drag
    ReturnEditXY();
  }
}

void EditXYPage::WheelStep(int wheelDelta) {
  QScrollBar* bar = ScrollBarEditXYCh[0];
  // One step per wheel event whatever its size: a delta of 120 or 240 moves by +1, -120 by -1;
  // setValue keeps the bar in its range, and the bar's handler relabels and repaints.
  bar->setValue(bar->value() + (wheelDelta > 0 ? 1 : wheelDelta < 0 ? -1 : 0));
}

}  // namespace orvi
