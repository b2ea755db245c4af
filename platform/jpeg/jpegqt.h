// Qt helper over jpegdecode.h: a decoded JPEG as a QImage. Built only with ORVI_HAVE_QT.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "jpeg/jpegdecode.h"

namespace jpeg {

// The decoded picture as an RGB888 QImage; a null QImage when the data is no valid JPEG,
// with libjpeg's message in *error when error is given.
QImage ToQImage(const QByteArray& jpegBytes, QString* error = nullptr);

// Loads a JPEG file or Qt resource (":/...") through libjpeg.
QImage LoadQImage(const QString& fileOrResource, QString* error = nullptr);

}  // namespace jpeg
