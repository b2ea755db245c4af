/*
 * Turns JPEG bytes into an RGB888 QImage through Decode, either from memory or from anything QFile
 * can open (Qt resources too). Both paths report failure as a null QImage, with a message in
 * *error when one is given.
 */
#include "jpeg/jpegqt.h"

#include <QFile>

namespace jpeg {

QImage ToQImage(const QByteArray& jpegBytes, QString* error) {
  DecodeResult r = Decode(reinterpret_cast<const std::uint8_t*>(jpegBytes.constData()),
                          static_cast<std::size_t>(jpegBytes.size()));
  if (!r.ok) {
    if (error) *error = QString::fromStdString(r.error);
    return QImage();
  }
  QImage img(r.image.width, r.image.height, QImage::Format_RGB888);
  if (img.isNull()) {
    if (error) *error = QStringLiteral("Out of memory");
    return QImage();
  }
  // Rows are copied one at a time because QImage pads each scanline to four bytes while Decode's
  // buffer has no padding: width 5 gives 15 bytes per row here but 16 per scanline.
  const std::size_t rowBytes = static_cast<std::size_t>(r.image.width) * 3;
  for (int y = 0; y < r.image.height; ++y)
    std::copy_n(r.image.rgb.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes, img.scanLine(y));
  return img;
}

QImage LoadQImage(const QString& fileOrResource, QString* error) {
  QFile f(fileOrResource);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return QImage();
  }
  return ToQImage(f.readAll(), error);
}

}  // namespace jpeg
