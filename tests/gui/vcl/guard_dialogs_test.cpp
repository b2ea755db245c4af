#include <QApplication>
#include <QFileDialog>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "sysutils/sysutils.h"
#include "vcl/vcl_dialogs.h"
#include "vcl/vcl_guard.h"

namespace {

using Kind = vcl::ScriptedDialogs::Kind;

struct WithScriptedDialogs : testing::Test {
  vcl::ScriptedDialogs dialogs;
  vcl::ScopedDialogs scope{dialogs};
};

TEST_F(WithScriptedDialogs, GuardShowsTheMessageAndSwallowsTheException) {
  EXPECT_FALSE(vcl::Guard(nullptr, [] { throw sysutils::EInOutError(100, "Read beyond end of file"); }));
  EXPECT_FALSE(vcl::Guard(nullptr, [] { throw std::runtime_error("Ошибка записи"); }));
  EXPECT_FALSE(vcl::Guard(nullptr, [] { throw 42; }));
  bool ran = false;
  EXPECT_TRUE(vcl::Guard(nullptr, [&] { ran = true; }));
  EXPECT_TRUE(ran);
  EXPECT_EQ(dialogs.Texts(Kind::Error),
            (std::vector<QString>{"Read beyond end of file", "Ошибка записи", "Unexpected error"}));
  EXPECT_EQ(dialogs.Calls().size(), 3u);
}

TEST_F(WithScriptedDialogs, GuardedSlotGetsTheSignalArgumentsAndStopsAtTheError) {
  QScrollBar bar;
  bar.setRange(0, 10);
  std::vector<int> seen;
  QObject::connect(&bar, &QScrollBar::valueChanged, vcl::Guarded(&bar, [&](int v) {
                     if (v == 5) throw sysutils::EInOutError(5, "File access denied");
                     seen.push_back(v);
                   }));
  bar.setValue(3);
  bar.setValue(5);
  bar.setValue(6);
  EXPECT_EQ(seen, (std::vector<int>{3, 6}));
  EXPECT_EQ(dialogs.Texts(Kind::Error), (std::vector<QString>{"File access denied"}));
}

TEST_F(WithScriptedDialogs, UnansweredQuestionsCountAsNoAndCancel) {
  dialogs.AnswerYesNo(vcl::Answer::Yes);
  EXPECT_EQ(vcl::UseDialogs().AskYesNo(nullptr, "Создать новое ШОУ?"), vcl::Answer::Yes);
  EXPECT_EQ(vcl::UseDialogs().AskYesNo(nullptr, "Удалить?", vcl::BoxKind::Warning), vcl::Answer::No);
  EXPECT_FALSE(vcl::UseDialogs().OpenFile(nullptr, {}));
  EXPECT_EQ(dialogs.Unanswered(), 2);
  EXPECT_EQ(dialogs.Calls()[1].boxKind, vcl::BoxKind::Warning);
}

TEST_F(WithScriptedDialogs, SaveDialogKeepsItsFileNameBetweenCalls) {
  vcl::SaveDialog save;
  save.FileName = "Unit_001";
  save.Filter = "Файлы DMX Orvelina  (*.orv)|*.orv";
  save.DefaultExt = "*.orv";
  dialogs.AnswerFile(std::nullopt);
  EXPECT_FALSE(save.Execute());
  EXPECT_EQ(save.FileName, "Unit_001");

  dialogs.AnswerFile("/shows/concert");
  EXPECT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName, "/shows/concert.orv");
  dialogs.AnswerFile(std::nullopt);
  save.Execute();

  const auto& calls = dialogs.Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].request.fileName, "Unit_001");
  EXPECT_EQ(calls[2].request.fileName, "/shows/concert.orv");
  EXPECT_EQ(calls[2].request.filter, save.Filter);
  EXPECT_EQ(calls[2].kind, Kind::SaveFile);
}

TEST(FileFilters, VclFormToQt) {
  const std::pair<QString, QString> cases[] = {
      {"Text|*.orv|All|*.*", "Text (*.orv);;All (*)"},
      {"Файлы DMX Orvelina  (*.orv)|*.orv", "Файлы DMX Orvelina  (*.orv)"},
      {"Shows (old)|*.orv;*.bak", "Shows (old) (*.orv *.bak)"},
      {"", ""},
  };
  for (const auto& [vcl, qt] : cases) EXPECT_EQ(vcl::QtFilterFromVcl(vcl), qt) << vcl.toStdString();
}

TEST(FileFilters, DefaultExtensionOnlyForNamesWithout) {
  EXPECT_EQ(vcl::WithDefaultExt("/a.b/show", ".orv"), "/a.b/show.orv");
  EXPECT_EQ(vcl::WithDefaultExt("/a/show.bak", "orv"), "/a/show.bak");
  EXPECT_EQ(vcl::WithDefaultExt("/a/show", ""), "/a/show");
}

// The real dialog, offscreen: it shows the converted filter and the folder of the proposed name,
// and adds the default extension.
TEST(QtDialogs, SaveFileOffersFilterFolderAndAddsExtension) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QStringList filters;
  QString shownDir;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    poll.stop();
    filters = dialog->nameFilters();
    shownDir = dialog->directory().absolutePath();
    dialog->selectFile("concert");
    static_cast<QDialog*>(dialog)->accept();
  });
  poll.start(10);
  vcl::QtDialogs qt;
  vcl::FileRequest request;
  request.filter = "Text|*.orv|All|*.*";
  request.fileName = dir.filePath("Unit_001");
  request.defaultExt = "*.orv";
  const auto chosen = qt.SaveFile(nullptr, request);
  EXPECT_EQ(filters, (QStringList{"Text (*.orv)", "All (*)"}));
  EXPECT_EQ(shownDir, QDir(dir.path()).absolutePath());
  ASSERT_TRUE(chosen);
  EXPECT_EQ(*chosen, dir.filePath("concert.orv"));
}

}  // namespace
