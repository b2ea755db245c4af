// Prints the text on the X clipboard, for the end-to-end tests: a message box copies its text
// there on Ctrl+C. Usage: clipboard_text (with DISPLAY set). Exit 1 when there is no text.
#include <QClipboard>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
  std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
  return text.isEmpty() ? 1 : 0;
}
