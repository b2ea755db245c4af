// Text from outside the console (the interface's description and serial, a show's channel names,
// the names of the show and recoding-table files the settings remember) is shown as it stands:
// markup in it is never read, so a picture it names is never opened.
#include <QApplication>
#include <QDir>
#include <QLabel>

#include "console_fixture.h"
#include "fifo_trap.h"
#include "show/ShowMemory.h"

using namespace orvi;
namespace fs = std::filesystem;

namespace {

class OutsideText : public Console {
 protected:
  void SetUp() override {
    Console::SetUp();
    // Pictures named by a relative path are looked for in the current folder.
    previous_ = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(dir_.string()));
    fs::create_symlink("/dev/zero", dir_ / "zero");
    fifo_ = std::make_unique<FifoTrap>(dir_ / "fifo");
  }
  void TearDown() override {
    if (fifo_) {
      EXPECT_FALSE(fifo_->ReaderSeen()) << "a text was read as markup and its picture opened";
    }
    form.reset();
    fifo_.reset();
    QDir::setCurrent(previous_);
    Console::TearDown();
  }
  // Every label of every window is plain text, so no text put into one later is read as markup.
  static void ExpectEveryLabelPlain() {
    for (QWidget* w : QApplication::allWidgets()) {
      if (auto* label = qobject_cast<QLabel*>(w)) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString() << ": "
                                                      << label->text().toStdString();
      }
    }
  }
  QString previous_;
  std::unique_ptr<FifoTrap> fifo_;
};

}  // namespace

TEST_F(OutsideText, MarkupFromTheInterfaceTheShowAndTheSettingsIsShownAsItStandsAndOpensNothing) {
  // Markup naming the FIFO and /dev/zero, the FIFO by a path relative to the current folder (a
  // channel name holds 16 characters, a description 63).
  const std::string zeroAbs = "<img src=/dev/zero>";
  const std::string fifoRel = "<img src=fifo>";
  const std::string zeroRel = "<img src=zero>";
  Devices(zeroAbs + "\t" + fifoRel + "\n");  // serial, description

  // A show whose channel names are markup, and a recoding table whose file name is.
  std::string show(ShowFileSize, '\0');
  show[HdrLastScenePos] = 1;
  show[HdrTempoPos] = 44;
  for (int c = 1; c <= 255; ++c) {
    const std::string& name = c % 2 ? fifoRel : zeroRel;
    std::copy(name.begin(), name.end(), show.begin() + ChannelNamesOfs + ChannelNameSize * c);
  }
  const fs::path showFile = dir_ / (zeroRel + ".orv");
  const fs::path tableFile = dir_ / (fifoRel + ".ovc");
  std::ofstream(showFile, std::ios::binary) << show;
  std::string table(512, '\0');
  for (int k = 1; k <= 255; ++k) table[static_cast<std::size_t>(2 * k)] = static_cast<char>(k);
  std::ofstream(tableFile, std::ios::binary) << table;
  std::ofstream(drive_ / "Dawnex" / "Orvelina" / "Orvi43.ini")
      << "[Konveir]\nFile01=" << showFile.string() << "\n[LastFile]\nPath=" << showFile.string()
      << "\nCoder=" << tableFile.string() << "\n";

  TBaseForm& f = Start();
  ASSERT_TRUE(dialogs.Calls().empty());
  // Checked before anything is laid out or painted, so a label that would read its text as
  // markup fails here instead of blocking on the FIFO or reading /dev/zero.
  ExpectEveryLabelPlain();
  ASSERT_FALSE(HasFailure());

  struct Shown {
    QLabel* label;
    std::string raw;  // the outside text the label shows as it stands; "" for a channel name
  };
  const Shown shown[] = {
      {Named<QLabel>(f, "LabelTipFtdi"), fifoRel},
      {Named<QLabel>(f, "LabelUSBnomber"), zeroAbs},
      {Named<QLabel>(f, "LabelCoder"), fifoRel + ".ovc"},
      {Named<QLabel>(f, "LabelNameChanel"), ""},
      {Named<QLabel>(f, "LabelSeq1ChName"), ""},
      {Named<QLabel>(f, "LabelXYareaFirrtName1"), ""},
      {Named<QLabel>(f, "LabelXYareaSecondName1"), ""},
  };
  // Every page in view once, refreshed and painted, then the autosave's status text with the name.
  f.show();
  for (QTabWidget* tabs : f.findChildren<QTabWidget*>()) {
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      f.ReturnPageControlAll();
      (void)f.grab();
    }
  }
  f.TimerAvtoSaveTimer();
  (void)f.grab();
  for (const Shown& s : shown) {
    ASSERT_NE(s.label, nullptr) << s.raw;
    const QString text = s.label->text();
    EXPECT_TRUE(s.raw.empty() ? text.contains(QString::fromStdString(fifoRel)) || text.contains(QString::fromStdString(zeroRel))
                              : text.contains(QString::fromStdString(s.raw)))
        << s.label->objectName().toStdString() << ": " << s.label->text().toStdString();
  }
  EXPECT_TRUE(StatusPanel0(f)->text().contains(QString::fromStdString("Автосохранение файла " + zeroRel + ".orv")))
      << StatusPanel0(f)->text().toStdString();
  EXPECT_TRUE(f.windowTitle().endsWith(QString::fromStdString(showFile.string())));
  ExpectEveryLabelPlain();
  // Still answering: the tick goes on and the window's events run.
  const std::size_t frames = Frames().size();
  EXPECT_TRUE(WaitFor([&] { return Frames().size() > frames + 2; }));
}

TEST_F(OutsideText, ACaptionShowsAFileNameWithTheModifiedMarkAsItStands) {
  const fs::path showFile = dir_ / "a[*]b.orv";
  std::ofstream(showFile, std::ios::binary) << std::string(ShowFileSize, '\0');
  std::ofstream(drive_ / "Dawnex" / "Orvelina" / "Orvi43.ini") << "[LastFile]\nPath=" << showFile.string() << "\n";
  TBaseForm& f = Start();
  f.show();
  ASSERT_NE(f.windowHandle(), nullptr);
  EXPECT_TRUE(f.windowHandle()->title().endsWith(QString::fromStdString(showFile.string())))
      << f.windowHandle()->title().toStdString();
}
