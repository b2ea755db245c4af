#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QDir>
#include <QTest>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <cstdlib>

#include "fifo_trap.h"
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

// Records the owner of every error box and answers everything as the scripted dialogs do.
struct OwnerRecordingDialogs final : vcl::Dialogs {
  vcl::ScriptedDialogs scripted;
  std::vector<QWidget*> errorOwners;

  vcl::Answer AskYesNo(QWidget* parent, const QString& text, vcl::BoxKind kind) override {
    return scripted.AskYesNo(parent, text, kind);
  }
  void Warning(QWidget* parent, const QString& text) override { scripted.Warning(parent, text); }
  void Error(QWidget* parent, const QString& text) override {
    errorOwners.push_back(parent);
    scripted.Error(parent, text);
  }
  void Information(QWidget* parent, const QString& text) override { scripted.Information(parent, text); }
  std::optional<QString> OpenFile(QWidget* parent, const vcl::FileRequest& request) override {
    return scripted.OpenFile(parent, request);
  }
  std::optional<QString> SaveFile(QWidget* parent, const vcl::FileRequest& request) override {
    return scripted.SaveFile(parent, request);
  }
};

// A page connects its controls before it is put into the window; the box of a failing handler
// still belongs to the window, the same owner a Guarded slot given that window shows it with, and
// the connection goes on working after the error.
TEST(OnSignal, FailingHandlerShowsTheBoxOfItsContextsWindowAndStaysConnected) {
  OwnerRecordingDialogs dialogs;
  vcl::ScopedDialogs scope{dialogs};
  QWidget window;
  auto* page = new QWidget;
  auto* bar = new QScrollBar(page);
  bar->setRange(0, 10);
  std::vector<int> seen;
  vcl::OnSignal(bar, &QScrollBar::valueChanged, page, [&](int v) {
    if (v == 5) throw sysutils::EInOutError(5, "File access denied");
    seen.push_back(v);
  });
  page->setParent(&window);
  QObject::connect(bar, &QScrollBar::valueChanged, vcl::Guarded(&window, [](int v) {
                     if (v == 5) throw std::runtime_error("Guarded");
                   }));
  bar->setValue(3);
  bar->setValue(5);
  bar->setValue(6);
  bar->setValue(5);
  EXPECT_EQ(seen, (std::vector<int>{3, 6}));
  EXPECT_EQ(dialogs.scripted.Texts(Kind::Error),
            (std::vector<QString>{"File access denied", "Guarded", "File access denied", "Guarded"}));
  EXPECT_EQ(dialogs.errorOwners, (std::vector<QWidget*>{&window, &window, &window, &window}));
}

// As with connect(): the handler may leave out the signal's arguments, and the connection ends
// with its context.
TEST_F(WithScriptedDialogs, OnSignalHandlerMayTakeFewerArgumentsAndEndsWithItsContext) {
  QScrollBar bar;
  auto context = std::make_unique<QWidget>();
  int calls = 0;
  vcl::OnSignal(&bar, &QScrollBar::valueChanged, context.get(), [&] { ++calls; });
  bar.setValue(4);
  EXPECT_EQ(calls, 1);
  context.reset();
  bar.setValue(8);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(dialogs.Calls().empty());
}

TEST_F(WithScriptedDialogs, UnansweredQuestionsCountAsNoAndCancel) {
  dialogs.AnswerYesNo(vcl::Answer::Yes);
  EXPECT_EQ(vcl::UseDialogs().AskYesNo(nullptr, "Создать новое ШОУ?"), vcl::Answer::Yes);
  EXPECT_EQ(vcl::UseDialogs().AskYesNo(nullptr, "Удалить?", vcl::BoxKind::Warning), vcl::Answer::No);
  EXPECT_FALSE(vcl::UseDialogs().OpenFile(nullptr, {}));
  EXPECT_EQ(dialogs.Unanswered(), 2);
  EXPECT_EQ(dialogs.Calls()[1].boxKind, vcl::BoxKind::Warning);
}

TEST_F(WithScriptedDialogs, FileDialogsShowTheGivenNameAndGiveTheConfirmedOne) {
  vcl::SaveDialog save;
  save.Filter = "Файлы DMX Orvelina  (*.orv)|*.orv";
  save.DefaultExt = "*.orv";
  dialogs.AnswerFile(std::nullopt);
  EXPECT_FALSE(save.Execute("Unit_001"));
  dialogs.AnswerFile("/shows/concert");
  EXPECT_EQ(save.Execute("Unit_001"), "/shows/concert.orv");

  // Open adds the extension only to a name that does not exist as chosen.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString bare = dir.filePath("bare");
  QFile(bare).open(QIODevice::WriteOnly);
  vcl::OpenDialog open;
  open.DefaultExt = save.DefaultExt;
  dialogs.AnswerFile(bare);
  EXPECT_EQ(open.Execute("/shows/concert.orv"), bare);
  dialogs.AnswerFile(dir.filePath("missing"));
  EXPECT_EQ(open.Execute(bare), dir.filePath("missing.orv"));

  const auto& calls = dialogs.Calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].request.fileName, "Unit_001");
  EXPECT_EQ(calls[1].request.filter, save.Filter);
  EXPECT_EQ(calls[1].kind, Kind::SaveFile);
  EXPECT_EQ(calls[2].request.fileName, "/shows/concert.orv");
  EXPECT_EQ(calls[3].kind, Kind::OpenFile);
  EXPECT_EQ(calls[3].request.fileName, bare);
}

// A drive C of its own, with the console's folder and a show folder, and scripted dialogs.
struct DriveCDialogs : WithScriptedDialogs {
  QTemporaryDir drive;
  QString Host(const QString& relative) const { return QDir(drive.path()).absoluteFilePath(relative); }
  void SetUp() override {
    ASSERT_TRUE(drive.isValid());
    ASSERT_TRUE(QDir(drive.path()).mkpath("Dawnex/Orvelina"));
    ASSERT_TRUE(QDir(drive.path()).mkpath("Shows"));
    ::setenv("ORVI_DRIVE_C", drive.path().toLocal8Bit().constData(), 1);
  }
  void TearDown() override { ::unsetenv("ORVI_DRIVE_C"); }
};

TEST_F(DriveCDialogs, AHeldDriveCNameIsProposedAsItsHostPathAndAChosenOneMeansTheFileOnDriveC) {
  // What the dialog is asked to show for each held name.
  const std::pair<QString, QString> proposed[] = {
      {"C:\\DAWNEX\\ORVELINA\\Orvi43.ovc", Host("Dawnex/Orvelina/Orvi43.ovc")},
      {"c:\\shows\\a.orv", Host("Shows/a.orv")},
      {"C:/Shows/a.orv", Host("Shows/a.orv")},
      {"D:\\Shows\\a.orv", "a.orv"},  // another drive: the name alone, in the usual folder
      {"Unit_001", "Unit_001"},
      {"/home/op/x.orv", "/home/op/x.orv"},
  };
  vcl::SaveDialog save;
  save.DefaultExt = "*.orv";
  save.PathMustExist = true;
  save.InitialDir = "C:\\Shows";
  for (const auto& [held, shown] : proposed) {
    dialogs.Clear();
    dialogs.AnswerFile(std::nullopt);
    EXPECT_FALSE(save.Execute(held));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].request.fileName, shown) << held.toStdString();
    EXPECT_EQ(dialogs.Calls()[0].request.initialDir, Host("Shows"));
  }

  // What comes back for each confirmed name: a name in drive-C form (also as a dialog that took it
  // for a name in its folder gives it back) is the file on drive C.
  const std::pair<QString, QString> chosen[] = {
      {"C:\\Shows\\b", Host("Shows/b.orv")},
      {"/home/op/C:\\SHOWS\\c.orv", Host("Shows/c.orv")},
      {"/home/op/shows/d.orv", "/home/op/shows/d.orv"},
  };
  for (const auto& [confirmed, result] : chosen) {
    dialogs.Clear();
    dialogs.AnswerFile(confirmed);
    save.PathMustExist = !confirmed.startsWith("/home");
    EXPECT_EQ(save.Execute("Unit_001"), result) << confirmed.toStdString();
    EXPECT_EQ(dialogs.Texts(Kind::Warning), std::vector<QString>{});
  }

  // A name on a drive that maps nowhere is refused like a missing folder, and shown again.
  vcl::OpenDialog open;
  for (const QString& confirmed : {QString("D:\\x.orv"), QString("/home/op/D:\\x.orv")}) {
    dialogs.Clear();
    dialogs.AnswerFile(confirmed);
    dialogs.AnswerFile(std::nullopt);
    EXPECT_FALSE(open.Execute("C:\\Shows\\a.orv"));
    EXPECT_EQ(dialogs.Texts(Kind::Warning), std::vector<QString>{"Path not found: \"D:\\x.orv\""});
    ASSERT_EQ(dialogs.Calls().size(), 3u);
    EXPECT_EQ(dialogs.Calls()[2].request.fileName, "D:\\x.orv");
  }
}

// The real dialog, offscreen: it opens in the folder of the proposed host name (the nearest one
// that exists, with the rest of the path as the name); a name typed in drive-C form is the file on
// drive C, with the default extension where it has none.
TEST_F(DriveCDialogs, TheRealDialogOpensInTheNamesFolderAndTakesTypedDriveCNames) {
  struct Case {
    QString proposed;
    QString folder;    // the folder on view
    QString shown;     // the name in the name field
    QString typed;     // typed over it; empty keeps it
    QString result;
  };
  const Case cases[] = {
      {Host("Shows/a.orv"), Host("Shows"), "a.orv", "", Host("Shows/a.orv")},
      {Host("Shows/New/Sub/a.orv"), Host("Shows"), "New/Sub/a.orv", "", Host("Shows/New/Sub/a.orv")},
      {Host("Shows/a.orv"), Host("Shows"), "a.orv", "c:\\SHOWS\\t.orv", Host("Shows/t.orv")},
      {Host("Shows/a.orv"), Host("Shows"), "a.orv", "C:/Dawnex/Orvelina/u", Host("Dawnex/Orvelina/u.orv")},
      {Host("Shows/a.orv"), Host("Shows"), "a.orv", "C:\\New\\v.orv", Host("New/v.orv")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.isEmpty() ? c.proposed.toStdString() : c.typed.toStdString());
    QString folder, shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      poll.stop();
      folder = dialog->directory().absolutePath();
      auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
      if (!edit) {
        dialog->reject();
        return;
      }
      shown = edit->text();
      if (!c.typed.isEmpty()) {
        edit->clear();
        QTest::keyClicks(edit, c.typed);
      }
      QTest::keyClick(edit, Qt::Key_Return);
    });
    poll.start(10);
    vcl::QtDialogs qt;
    vcl::FileRequest request;
    request.filter = "Text|*.orv";
    request.fileName = c.proposed;
    request.defaultExt = "*.orv";
    const auto chosen = qt.SaveFile(nullptr, request);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(chosen, std::optional<QString>(c.result));
  }
  // Nothing was created on the way, least of all a file named after the drive.
  EXPECT_EQ(QDir(Host("Shows")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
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

// The real boxes, offscreen: a text that quotes markup (a file name, a file's contents) is shown as
// it stands, and the pictures it names are never opened. The FIFO round runs first: a box that
// read its text as markup would wait on the FIFO (and fail once the trap lets it go) rather than
// go on to read /dev/zero.
TEST(QtDialogs, BoxesShowTheirTextAsItStandsAndOpenNothingItNames) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FifoTrap fifo(std::filesystem::path(dir.path().toStdString()) / "fifo");
  for (const std::string& picture : {fifo.Path().string(), std::string("/dev/zero")}) {
    const QString text = QString::fromStdString("File access denied: \"/shows/<img src=" + picture + ">.orv\"");
    for (int kind = 0; kind < 4; ++kind) {
      Qt::TextFormat format = Qt::AutoText;
      QString shown;
      QObject round;
      QTimer::singleShot(0, &round, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        format = box->textFormat();
        shown = box->text();
        (void)box->grab();  // laid out and painted
        box->done(0);
      });
      QTimer::singleShot(5000, &round, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(0);
      });
      vcl::QtDialogs qt;
      switch (kind) {
        case 0: qt.AskYesNo(nullptr, text, vcl::BoxKind::Warning); break;
        case 1: qt.Warning(nullptr, text); break;
        case 2: qt.Error(nullptr, text); break;
        default: qt.Information(nullptr, text); break;
      }
      EXPECT_EQ(format, Qt::PlainText) << kind;
      EXPECT_EQ(shown, text) << kind;
    }
    ASSERT_FALSE(fifo.ReaderSeen()) << "a box read its text as markup";
  }
}

}  // namespace
