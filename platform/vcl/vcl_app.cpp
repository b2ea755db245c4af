/*
 * Sets up each program's application: Qt's Russian translation, installed at most once, then the
 * readable style, in that order.
 */
#include "vcl/vcl_app.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

#include "vcl/vcl_contrast.h"

namespace vcl {

bool UseRussianQtTexts() {
  static QTranslator* installed = nullptr;
  // A loaded translator is remembered, so later calls succeed at once; after a failure it stays
  // null and the next call tries again.
  if (installed) return true;
  auto* translator = new QTranslator(QCoreApplication::instance());
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                        folder) ||
      !QCoreApplication::installTranslator(translator)) {
    std::fprintf(stderr, "Qt's Russian translation (qtbase_ru.qm) was not found in %s: dialog buttons stay English\n",
                 qPrintable(folder));
    // The translator that failed is dropped, not left installed.
    delete translator;
    return false;
  }
  installed = translator;
  return true;
}

void SetUpApplication() {
  UseRussianQtTexts();
  UseReadableStyle();
}

}  // namespace vcl
