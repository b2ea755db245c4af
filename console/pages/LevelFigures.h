// The level monitor's 27 figures (`Label1` .. `Label27`), drawn by one widget in the strips' grid:
// figure k stands in row k of its column, red and bold, right-aligned in a box as wide as "255"
// and a little more, where a label of its own would stand. A figure that changes repaints only its
// own box; one that is set to the value it shows does nothing.
#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>
#include <QWidget>
#include <array>

class QGridLayout;

namespace orvi {

class LevelFigures : public QWidget {
  Q_OBJECT

 public:
  static constexpr int Count = 27;
  // The figures of rows 1..27 of `column` in `grid`, whose widget is `parent`; the widget is to be
  // added to the grid over those rows. Each reads "255" until it is first set.
  LevelFigures(QGridLayout* grid, int column, const QFont& font, QWidget* parent);

  // Figure k (1..27) shows `value` in decimal.
  void SetFigure(int k, int value);
  // The text figure k shows.
  QString Text(int k) const { return texts_[static_cast<std::size_t>(k - 1)]; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Figure k's box in this widget, as the grid lays its row out; empty before the first layout.
  QRect Box(int k) const;
  // The picture of `text` on `under`, drawn as a label draws its text, kept for the next time.
  const QImage& Picture(const QString& text, const QSize& size, const QColor& under);

  QGridLayout* grid_;
  int column_;
  QSize figureSize_;
  std::array<int, Count> values_{};  // -1: the layout's text
  std::array<QString, Count> texts_;
  // The pictures of the texts shown, for one look: box size, pane colour, palette, font, state.
  struct Look {
    QSize size;
    QRgb under = 0;
    qint64 palette = 0;
    QFont font;
    bool enabled = true;
    qreal ratio = 1;
    bool operator==(const Look&) const = default;
  };
  Look look_;
  QHash<QString, QImage> pictures_;
};

}  // namespace orvi
