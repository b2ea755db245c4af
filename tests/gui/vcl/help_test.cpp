/*
 * Checks the help file and the viewer that shows it. One test reads the file as text and matches
 * every in-page link against the collected name attributes. The others open the file through
 * help::ShowContents with scripted dialogs installed, so any error box is recorded instead of
 * shown. They find the viewer's "HelpBrowser" child and check its scrolling, its reuse by a second
 * call, one error per unreadable path, and, with inotify, that nothing the text refers to is
 * opened.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QApplication>

#include "help/help.h"
#include "vcl/vcl_dialogs.h"

namespace {

// Returns an empty string when the file cannot be opened, which the caller's isEmpty assertion
// turns into a failure.
QString ReadText(const char* path) {
  QFile f(QString::fromUtf8(path));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

TEST(HelpFile, EveryContentsLinkHasItsTopic) {
  const QString text = ReadText(ORVI_HELP_FILE);
  ASSERT_FALSE(text.isEmpty());
  QSet<QString> anchors;
  // The pattern takes the value of any name attribute in the text, so every such value counts as a
  // link target.
  for (const auto& m : QRegularExpression(R"re(name="([^"]+)")re").globalMatch(text)) anchors << m.captured(1);
  int links = 0;
  // Each in-page href="#x" must name a collected target; a missing one is printed with the
  // failure.
  for (const auto& m : QRegularExpression(R"re(href="#([^"]+)")re").globalMatch(text)) {
    ++links;
    EXPECT_TRUE(anchors.contains(m.captured(1))) << m.captured(1).toStdString();
  }
  // Requires at least ten links, so a file whose links the pattern does not match cannot pass with
  // nothing checked.
  EXPECT_GE(links, 10);
}

TEST(HelpViewer, OpensTheFileAtItsContentsAndReusesItsWindow) {
  vcl::ScriptedDialogs dialogs;
  // For this scope, error boxes go to dialogs, where the last line checks that none was raised.
  vcl::ScopedDialogs scope(dialogs);
  QWidget* viewer = help::ShowContents(nullptr, ORVI_HELP_FILE);
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_TRUE(viewer->windowTitle().contains("Справка"));
  auto* browser = viewer->findChild<QTextBrowser*>("HelpBrowser");
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->toPlainText().contains("Содержание"));
  // Position 0 is the top of the text, where the contents are.
  EXPECT_EQ(browser->verticalScrollBar()->value(), 0);

  // Following a topic link scrolls within the same text rather than replacing it.
  browser->setSource(QUrl("#keys"));  // a topic link
  EXPECT_GT(browser->verticalScrollBar()->value(), 0);
  EXPECT_TRUE(browser->toPlainText().contains("Содержание"));

  // The second call returns the open window and scrolls it back to the top.
  EXPECT_EQ(help::ShowContents(nullptr, ORVI_HELP_FILE), viewer);
  EXPECT_EQ(browser->verticalScrollBar()->value(), 0);
  EXPECT_TRUE(dialogs.Calls().empty());
  delete viewer;
}

TEST(HelpViewer, MissingOrForeignFileIsReported) {
  vcl::ScriptedDialogs dialogs;
  vcl::ScopedDialogs scope(dialogs);
  QTemporaryDir dir;
  const QString binary = dir.filePath("Helporvi.hlp");
  {
    QFile f(binary);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\x3f\x5f\x03\x00\xff\xfe\x00\x00", 8));
  }
  // The DOC folder is never created in the temporary folder, so this path does not exist.
  EXPECT_EQ(help::ShowContents(nullptr, dir.filePath("DOC/Helporvi.hlp").toStdString()), nullptr);
  EXPECT_EQ(help::ShowContents(nullptr, binary.toStdString()), nullptr);
  const auto errors = dialogs.Texts(vcl::ScriptedDialogs::Kind::Error);
  // One error per failed call, in call order, each naming the path it was given.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_TRUE(errors[0].contains("DOC/Helporvi.hlp"));
  EXPECT_TRUE(errors[1].contains(binary));
}

TEST(HelpViewer, ShowsTheHelpTextAloneAndReadsNothingItReferences) {
  // Pictures, a style sheet and links pointing outside the help file: none of them is opened,
  // neither when the text is shown and painted nor when a link is followed.
  vcl::ScriptedDialogs dialogs;
  vcl::ScopedDialogs scope(dialogs);
  QTemporaryDir dir;
  const QString outside = dir.filePath("outside");
  QDir().mkpath(outside);
  for (const char* name : {"picture.png", "style.css", "page.html"}) {
    QFile f(outside + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body>outside</body></html>");
  }
  const QString help = dir.filePath("Helporvi.hlp");
  {
    QFile f(help);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral(
                "<html><head><title>Справка</title><link rel=\"stylesheet\" href=\"%1/style.css\"></head>"
                "<body><h1>Содержание</h1><img src=\"%1/picture.png\"><img src=\"file://%1/picture.png\">"
                "<img src=\"/dev/zero\"><a href=\"file://%1/page.html\">page</a></body></html>")
                .arg(outside)
                .toUtf8());
  }
  // Nonblocking, so the read below returns at once; with no events n is not positive and the loop
  // does nothing.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // Reports opens and reads of any file in the outside folder and of the folder itself.
  ASSERT_GE(::inotify_add_watch(watch, outside.toLocal8Bit().constData(), IN_OPEN | IN_ACCESS), 0);

  QWidget* viewer = help::ShowContents(nullptr, help.toStdString());
  ASSERT_NE(viewer, nullptr);
  auto* browser = viewer->findChild<QTextBrowser*>("HelpBrowser");
  ASSERT_NE(browser, nullptr);
  // grab lays out and paints the text, which would load the pictures if the viewer fetched them.
  viewer->grab();  // lays the text out and paints it, pictures included
  QApplication::processEvents();
  // The viewer must keep the help text shown and not load the outside page.
  browser->setSource(QUrl::fromLocalFile(outside + "/page.html"));  // as a click on the link
  viewer->grab();
  QApplication::processEvents();
  EXPECT_TRUE(browser->toPlainText().contains("Содержание"));
  EXPECT_FALSE(browser->toPlainText().contains("outside"));

  alignas(inotify_event) char events[4096];
  const ssize_t n = ::read(watch, events, sizeof events);
  std::string opened;
  // Events vary in length: each header is followed by len name bytes, and len 0 marks the watched
  // folder itself; an event with len 16 advances at by sizeof(inotify_event) + 16.
  for (ssize_t at = 0; at < n;) {
    const auto* e = reinterpret_cast<const inotify_event*>(events + at);
    opened += std::string(e->len ? e->name : "(folder)") + " ";
    at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
  }
  EXPECT_TRUE(opened.empty()) << "opened: " << opened;
  ::close(watch);
  EXPECT_TRUE(dialogs.Calls().empty());
  delete viewer;
}

}  // namespace
