#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "help.h"
#include "vcl_dialogs.h"

namespace {

QString ReadText(const char* path) {
  QFile f(QString::fromUtf8(path));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

TEST(HelpFile, EveryContentsLinkHasItsTopic) {
  const QString text = ReadText(ORVI_HELP_FILE);
  ASSERT_FALSE(text.isEmpty());
  QSet<QString> anchors;
  for (const auto& m : QRegularExpression(R"re(name="([^"]+)")re").globalMatch(text)) anchors << m.captured(1);
  int links = 0;
  for (const auto& m : QRegularExpression(R"re(href="#([^"]+)")re").globalMatch(text)) {
    ++links;
    EXPECT_TRUE(anchors.contains(m.captured(1))) << m.captured(1).toStdString();
  }
  EXPECT_GE(links, 10);
}

TEST(HelpViewer, OpensTheFileAtItsContentsAndReusesItsWindow) {
  vcl::ScriptedDialogs dialogs;
  vcl::ScopedDialogs scope(dialogs);
  QWidget* viewer = help::ShowContents(nullptr, ORVI_HELP_FILE);
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_TRUE(viewer->windowTitle().contains("Справка"));
  auto* browser = viewer->findChild<QTextBrowser*>("HelpBrowser");
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->toPlainText().contains("Содержание"));
  EXPECT_EQ(browser->verticalScrollBar()->value(), 0);

  browser->setSource(QUrl("#keys"));  // a topic link
  EXPECT_GT(browser->verticalScrollBar()->value(), 0);
  EXPECT_TRUE(browser->toPlainText().contains("Содержание"));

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
  EXPECT_EQ(help::ShowContents(nullptr, dir.filePath("DOC/Helporvi.hlp").toStdString()), nullptr);
  EXPECT_EQ(help::ShowContents(nullptr, binary.toStdString()), nullptr);
  const auto errors = dialogs.Texts(vcl::ScriptedDialogs::Kind::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_TRUE(errors[0].contains("DOC/Helporvi.hlp"));
  EXPECT_TRUE(errors[1].contains(binary));
}

}  // namespace
