// The hint-picture list and the two small strip widgets that show a channel's display planes:
// the hint picture (`Image1`..`Image27`) and the strip colour mark (`Shape1`..`Shape27`).
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <vector>

namespace orvi {

// `ImageListGobo`: 142 pictures of 16 x 16 pixels with transparency, in one fixed order, since
// the colour file stores positions in the list: colour discs (picture 0 a white disc), gobo
// patterns, then effect symbols.
const std::vector<QImage>& ImageListGobo();

// A strip's hint picture: 22 x 18 pixels showing one picture of the list, or nothing.
class GoboImage : public QWidget {
  Q_OBJECT

 public:
  explicit GoboImage(QWidget* parent = nullptr);
  // Picture n of the list; 142 or more shows an empty picture. Repaints only on a change.
  void SetPicture(int n);
  // The picture shown, or -1 for none.
  int Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int picture_ = -1;
};

// A strip's colour mark: a small filled shape.
class StripMark : public QWidget {
  Q_OBJECT

 public:
  explicit StripMark(QWidget* parent = nullptr);
  // Repaints only on a change.
  void SetColor(const QColor& color);
  QColor Color() const { return color_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_{255, 255, 255};
};

}  // namespace orvi
