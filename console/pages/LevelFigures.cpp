#include "pages/LevelFigures.h"

#include <QEvent>
#include <QGridLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "vcl/vcl_label.h"
#include "vcl/vcl_pages.h"

namespace orvi {

namespace {
constexpr Qt::Alignment FigureAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

LevelFigures::LevelFigures(QGridLayout* grid, int column, const QFont& font, QWidget* parent)
    : QWidget(parent), grid_(grid), column_(column) {
  setObjectName("LevelFigures");
  setFont(font);
  vcl::SetTextColour(this, Qt::red);
  setToolTip("Реальный уровень канала DMX на выходе");
  // A box as a label of the figure's layout text would take: "255" wide and a little more.
  vcl::Label probe("255");
  probe.setFont(font);
  figureSize_ = QSize(probe.fontMetrics().horizontalAdvance("255") + 6, probe.sizeHint().height());
  values_.fill(-1);
  texts_.fill(QStringLiteral("255"));
  // The rows take their heights from the strips' other controls; the figures ask for none.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
}

QSize LevelFigures::sizeHint() const { return {figureSize_.width(), 0}; }

void LevelFigures::SetFigure(int k, int value) {
  if (k < 1 || k > Count) return;
  const auto i = static_cast<std::size_t>(k - 1);
  if (values_[i] == value) return;
  values_[i] = value;
  const QString text = QString::number(value);
  if (text == texts_[i]) return;
  texts_[i] = text;
  update(Box(k));
}

QRect LevelFigures::Box(int k) const {
  const QRect cell = grid_->cellRect(k, column_);
  if (!cell.isValid()) return {};
  // Centred in the cell as the grid places a widget of a fixed size, at most as large as the cell.
  const QSize size = figureSize_.boundedTo(cell.size());
  const QRect box(cell.x() + (cell.width() - size.width()) / 2, cell.y() + (cell.height() - size.height()) / 2,
                  size.width(), size.height());
  return box.translated(-pos());
}

const QImage& LevelFigures::Picture(const QString& text, const QSize& size, const QColor& under) {
  auto found = pictures_.constFind(text);
  if (found != pictures_.constEnd() && found->size() == size * devicePixelRatioF()) return *found;
  if (pictures_.size() >= 512) pictures_.clear();
  const qreal ratio = devicePixelRatioF();
  QImage picture(size * ratio, QImage::Format_RGB32);
  picture.setDevicePixelRatio(ratio);
  picture.fill(under);
  QPainter painter(&picture);
  painter.setFont(font());
  QStyleOption option;
  option.initFrom(this);
  style()->drawItemText(&painter, QRect(QPoint(0, 0), size), QStyle::visualAlignment(layoutDirection(), FigureAlignment),
                        option.palette, isEnabled(), text, QPalette::WindowText);
  painter.end();
  return *pictures_.insert(text, picture);
}

void LevelFigures::paintEvent(QPaintEvent* event) {
  const QColor under = vcl::PaneColourOf(parentWidget());
  QPainter painter(this);
  if (!under.isValid()) {
    // Not on a kept page: the page beneath shows through, and the texts are drawn as labels draw them.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    QStyleOption option;
    option.initFrom(this);
    const int flags = QStyle::visualAlignment(layoutDirection(), FigureAlignment);
    for (int k = 1; k <= Count; ++k) {
      const QRect box = Box(k);
      if (!box.isEmpty() && event->region().intersects(box))
        style()->drawItemText(&painter, box, flags, option.palette, isEnabled(), Text(k), QPalette::WindowText);
    }
    return;
  }
  // On a kept page the widget covers itself with the pane's colour and copies each figure's picture.
  const Look look{figureSize_, under.rgba(), palette().cacheKey(), font(), isEnabled(), devicePixelRatioF()};
  if (!(look == look_)) {
    look_ = look;
    pictures_.clear();
  }
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  for (const QRect& r : event->region()) painter.fillRect(r, under);
  for (int k = 1; k <= Count; ++k) {
    const QRect box = Box(k);
    if (!box.isEmpty() && event->region().intersects(box)) painter.drawImage(box.topLeft(), Picture(Text(k), box.size(), under));
  }
}

void LevelFigures::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
      event->type() == QEvent::EnabledChange || event->type() == QEvent::StyleChange)
    pictures_.clear();
  QWidget::changeEvent(event);
}

}  // namespace orvi
