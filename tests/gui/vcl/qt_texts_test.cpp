// The real boxes and file dialogs, offscreen, on the application set-up of the programs: Qt's own
// texts in Russian, and file lists whose columns read whole.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "vcl/vcl_dialogs.h"

// Failures name texts as they read.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A button's text as read: without the mnemonic mark.
QString Read(const QAbstractButton* b) { return b->text().remove(u'&'); }

// Runs `show`, which opens a modal dialog; `look` sees the dialog once it is up, then the dialog
// is closed with `answer` (also when `look` fails, and after 20 s if it never came).
template <class Dialog>
void WhileShown(const std::function<void()>& show, const std::function<void(Dialog&)>& look,
                const std::function<void(Dialog&)>& answer) {
  QObject round;
  bool seen = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &round, [&] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog || seen) return;
    seen = true;
    poll.stop();
    struct Close {
      Dialog& d;
      const std::function<void(Dialog&)>& answer;
      ~Close() { answer(d); }
    } close{*dialog, answer};
    look(*dialog);
  });
  poll.start(10);
  QTimer::singleShot(20000, &round, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->done(0);
  });
  show();
  EXPECT_TRUE(seen) << "the dialog never came up";
}

TEST(QtTexts, AQuestionBoxAnswersDaOrNet) {
  std::vector<QString> texts;
  vcl::Answer answer = vcl::Answer::Yes;
  WhileShown<QMessageBox>(
      [&] { answer = vcl::QtDialogs().AskYesNo(nullptr, "Удалить все файлы конвейра ? ", vcl::BoxKind::Warning); },
      [&](QMessageBox& box) {
        for (QAbstractButton* b : box.buttons()) texts.push_back(Read(b));
      },
      [](QMessageBox& box) { box.button(QMessageBox::No)->click(); });
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<QString>{"Да", "Нет"}));
  EXPECT_EQ(answer, vcl::Answer::No);  // "Нет" is the No button
}

TEST(QtTexts, OtherBoxesAnswerOk) {
  // Qt's translation keeps "OK" as it is.
  QString text;
  WhileShown<QMessageBox>([] { vcl::QtDialogs().Error(nullptr, "Disk full"); },
                          [&](QMessageBox& box) { text = Read(box.buttons().value(0)); },
                          [](QMessageBox& box) { box.done(0); });
  EXPECT_EQ(text, "OK");
}

struct FileDialogs : testing::Test {
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // A long size and a date to show: the columns must read them whole.
    QFile file(dir.filePath("Концерт в большом зале, второе отделение.orv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(81921, '\0'));
    file.close();
    request.title = "Открыть Шоу";
    request.filter = "Шоу|*.orv|Все|*.*";
    request.initialDir = dir.path();
  }

  // What the dialog shows, once its list holds the file.
  struct Shown {
    QString accept, reject, fileNameLabel;
    QStringList headers;
    std::vector<std::string> cutColumns;
  };
  static Shown Look(QFileDialog& dialog) {
    Shown shown;
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    if (buttons) {
      for (QAbstractButton* b : buttons->buttons()) {
        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) shown.accept = Read(b);
        if (buttons->buttonRole(b) == QDialogButtonBox::RejectRole) shown.reject = Read(b);
      }
    }
    if (auto* label = dialog.findChild<QLabel*>("fileNameLabel")) shown.fileNameLabel = label->text().remove(u'&');
    auto* view = dialog.findChild<QTreeView*>("treeView");
    if (!view || !view->isVisible()) {
      shown.cutColumns.push_back("no detailed list shown");
      return shown;
    }
    QAbstractItemModel* model = view->model();
    // The list is filled, sizes and dates included, by a thread of the model's own.
    const bool filled = QTest::qWaitFor([&] {
      const QModelIndex root = view->rootIndex();
      return model->rowCount(root) > 0 && !model->index(0, 1, root).data().toString().isEmpty() &&
             !model->index(0, 3, root).data().toString().isEmpty();
    }, 10000);
    if (!filled) {
      shown.cutColumns.push_back("the list never showed the file");
      return shown;
    }
    QTest::qWait(50);  // the columns take their widths from the filled list
    QHeaderView* header = view->header();
    for (int c = 0; c < header->count(); ++c) {
      shown.headers << model->headerData(c, Qt::Horizontal).toString();
      int needed = header->sectionSizeHint(c);
      for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
        needed = std::max(needed, view->sizeHintForIndex(model->index(r, c, view->rootIndex())).width());
      if (view->columnWidth(c) < needed)
        shown.cutColumns.push_back(shown.headers.back().toStdString() + ": " + std::to_string(view->columnWidth(c)) +
                                   " < " + std::to_string(needed));
    }
    // The places on the left read whole too.
    if (auto* side = dialog.findChild<QListView*>("sidebar")) {
      for (int r = 0; r < side->model()->rowCount(side->rootIndex()); ++r) {
        const QModelIndex place = side->model()->index(r, 0, side->rootIndex());
        if (side->visualRect(place).width() < side->sizeHintForIndex(place).width())
          shown.cutColumns.push_back("place " + place.data().toString().toStdString());
      }
    }
    return shown;
  }

  QTemporaryDir dir;
  vcl::FileRequest request;
};

TEST_F(FileDialogs, OpenSpeaksRussianAndItsColumnsReadWhole) {
  Shown shown;
  std::optional<QString> chosen = QString("not answered");
  WhileShown<QFileDialog>([&] { chosen = vcl::QtDialogs().OpenFile(nullptr, request); },
                          [&](QFileDialog& dialog) { shown = Look(dialog); },
                          [](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(shown.accept, "Открыть");
  EXPECT_EQ(shown.reject, "Отмена");
  EXPECT_EQ(shown.fileNameLabel, "Имя файла:");
  EXPECT_EQ(shown.headers, (QStringList{"Имя", "Размер", "Тип", "Дата изменения"}));
  EXPECT_TRUE(shown.cutColumns.empty()) << shown.cutColumns.front();
  EXPECT_FALSE(chosen);  // "Отмена"
}

TEST_F(FileDialogs, SaveSpeaksRussianAndItsColumnsReadWhole) {
  Shown shown;
  request.title = "Сохранить Шоу как ...";
  WhileShown<QFileDialog>([&] { (void)vcl::QtDialogs().SaveFile(nullptr, request); },
                          [&](QFileDialog& dialog) { shown = Look(dialog); },
                          [](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(shown.accept, "Сохранить");
  EXPECT_EQ(shown.reject, "Отмена");
  EXPECT_TRUE(shown.cutColumns.empty()) << shown.cutColumns.front();
}

}  // namespace
