// A console main window with its own drive C and simulated interface folder.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "window/Base.h"
#include "pages/AvtomatPage.h"
#include "pages/BlocCopyPage.h"
#include "pages/CoderPage.h"
#include "pages/ColorEditPage.h"
#include "pages/EditXYPage.h"
#include "pages/FaderPage.h"
#include "pages/GraphPage.h"
#include "pages/KonveyrPanel.h"
#include "pages/OptionsPage.h"
#include "pages/SequencerPage.h"
#include "pages/StaticPicturesPage.h"
#include "window/HandScan.h"
#include "window/Static.h"
#include "sim_fixture.h"
#include "vcl/vcl_dialogs.h"

// A whole file's bytes ("" when it cannot be read).
inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The main window's parts as the tests reach them: the pages by their type, the controls by
// their object names, the rest through the window's accessors.
template <class T>
T* Named(const TBaseForm& f, const QString& name) {
  return f.findChild<T*>(name);
}
template <class Page>
Page* PageOf(const TBaseForm& f) {
  return f.findChild<Page*>();
}
inline orvi::FaderPage* Faders(const TBaseForm& f) { return PageOf<orvi::FaderPage>(f); }
inline orvi::GraphPage* Grafik(const TBaseForm& f) { return PageOf<orvi::GraphPage>(f); }
inline orvi::EditXYPage* EditXY(const TBaseForm& f) { return PageOf<orvi::EditXYPage>(f); }
inline orvi::BlocCopyPage* BlocCopy(const TBaseForm& f) { return PageOf<orvi::BlocCopyPage>(f); }
inline orvi::AvtomatPage* Avtomat(const TBaseForm& f) { return PageOf<orvi::AvtomatPage>(f); }
inline orvi::OptionsPage* Options(const TBaseForm& f) { return PageOf<orvi::OptionsPage>(f); }
inline orvi::CoderPage* Coder(const TBaseForm& f) { return PageOf<orvi::CoderPage>(f); }
inline orvi::StaticPicturesPage* StaticPage(const TBaseForm& f) { return PageOf<orvi::StaticPicturesPage>(f); }
inline orvi::SequencerPage* Sequencer(const TBaseForm& f) { return PageOf<orvi::SequencerPage>(f); }
inline orvi::ColorEditPage* ColorEdit(const TBaseForm& f) { return PageOf<orvi::ColorEditPage>(f); }
inline orvi::WindowColorGroup* WindowColor(const TBaseForm& f) { return PageOf<orvi::WindowColorGroup>(f); }
inline orvi::KonveyrPanel* Konveyr(const TBaseForm& f) { return PageOf<orvi::KonveyrPanel>(f); }
// Name boxes 1..27 of the fader page (Edit1 .. Edit27), by index k - 1.
inline std::array<QLineEdit*, 27> NameEdits(const TBaseForm& f) {
  std::array<QLineEdit*, 27> boxes{};
  for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i] = Faders(f)->findChild<QLineEdit*>(QString("Edit%1").arg(i + 1));
  return boxes;
}
// The picture switches 0..15 of "Стат. картины".
inline std::array<QCheckBox*, 16> PictureBoxes(const TBaseForm& f) {
  std::array<QCheckBox*, 16> boxes{};
  for (std::size_t k = 0; k < boxes.size(); ++k) boxes[k] = Named<QCheckBox>(f, orvi::PictureBoxNames[k]);
  return boxes;
}
// The window colour's bars red, green, blue.
inline std::array<QScrollBar*, 3> WindowColourBars(const TBaseForm& f) {
  return {Named<QScrollBar>(f, "ScrollBarRed"), Named<QScrollBar>(f, "ScrollBarGreen"),
          Named<QScrollBar>(f, "ScrollBarBlue")};
}
inline QScrollBar* ScrolbarVertPos(const TBaseForm& f) { return Named<QScrollBar>(f, "ScrolbarVertPos"); }
// The conveyor's slot button n (1..20), its mode and clear buttons, its label and its keys box.
inline vcl::SpeedButton* KonveyrSlot(const TBaseForm& f, int n) {
  return Konveyr(f)->findChild<vcl::SpeedButton*>(QString("SpeedButton%1").arg(n));
}
inline vcl::SpeedButton* KonveyrButton(const TBaseForm& f, const char* name) { return Named<vcl::SpeedButton>(f, name); }
inline QLabel* LabelKonveyr(const TBaseForm& f) { return Named<QLabel>(f, "LabelKonveyr"); }
inline QCheckBox* CheckBoxKeyKonveyr(const TBaseForm& f) { return Named<QCheckBox>(f, "CheckBoxKeyKonveyr"); }
inline QTabWidget* PageControlInput(const TBaseForm& f) { return Named<QTabWidget>(f, "PageControlInput"); }
inline QTabWidget* PageControlTemp(const TBaseForm& f) { return Named<QTabWidget>(f, "PageControlTemp"); }
inline QLabel* StatusPanel0(const TBaseForm& f) { return Named<QLabel>(f, "StatusPanel0"); }
inline QMenu* EditItem(const TBaseForm& f) { return Named<QMenu>(f, "EditItem"); }
inline QAction* PasteFromBufferItem(const TBaseForm& f) { return Named<QAction>(f, "PasteFromBufferItem"); }
inline QAction* NewPasteFromBufferItem(const TBaseForm& f) { return Named<QAction>(f, "NewPasteFromBufferItem"); }
inline QAction* AvtoDobScenaItem(const TBaseForm& f) { return Named<QAction>(f, "AvtoDobScenaItem"); }
inline QCheckBox* CheckBoxBlackOut(const TBaseForm& f) { return Named<QCheckBox>(f, "CheckBoxBlackOut"); }
inline QCheckBox* CheckBoxManual(const TBaseForm& f) { return Named<QCheckBox>(f, "CheckBoxManual"); }
inline QScrollBar* ScrollBarTemp(const TBaseForm& f) { return Named<QScrollBar>(f, "ScrollBarTemp"); }
inline QScrollBar* ScrollBarStep(const TBaseForm& f) { return Named<QScrollBar>(f, "ScrollBarStep"); }
inline QScrollBar* ScrollBarRateLeuel(const TBaseForm& f) { return Named<QScrollBar>(f, "ScrollBarRateLeuel"); }
inline QLabel* LabelTemp(const TBaseForm& f) { return Named<QLabel>(f, "LabelTemp"); }
inline QLabel* LabelStep(const TBaseForm& f) { return Named<QLabel>(f, "LabelStep"); }
inline QLabel* LabelCoda(const TBaseForm& f) { return Named<QLabel>(f, "LabelCoda"); }
inline QLabel* LabelRate(const TBaseForm& f) { return Named<QLabel>(f, "LabelRate"); }
inline vcl::SpeedButton* SpeedButtonPlay(const TBaseForm& f) { return Named<vcl::SpeedButton>(f, "SpeedButtonPlay"); }
inline vcl::SpeedButton* SpeedButtonStop(const TBaseForm& f) { return Named<vcl::SpeedButton>(f, "SpeedButtonStop"); }
// "Фейдера", "Автомат", "Выкл".
inline std::array<QRadioButton*, 3> RadioGroupRate(const TBaseForm& f) {
  return {Named<QRadioButton>(f, "RadioGroupRate0"), Named<QRadioButton>(f, "RadioGroupRate1"),
          Named<QRadioButton>(f, "RadioGroupRate2")};
}
// The remember / restore pairs of the fader page, the graph, the scene editor and the block copy.
inline std::array<vcl::SpeedButton*, 4> PairButtons(const TBaseForm& f, const char* kind) {
  std::array<vcl::SpeedButton*, 4> pair{};
  const int numbers[] = {1, 3, 4, 5};
  for (std::size_t i = 0; i < pair.size(); ++i)
    pair[i] = Named<vcl::SpeedButton>(f, QString("SpeedButton%1%2").arg(kind).arg(numbers[i]));
  return pair;
}
inline std::array<vcl::SpeedButton*, 4> UndoButtons(const TBaseForm& f) { return PairButtons(f, "Undo"); }
inline std::array<vcl::SpeedButton*, 4> MemButtons(const TBaseForm& f) { return PairButtons(f, "Mem"); }
inline TStaticForm* StaticForm(TBaseForm& f) { return &f.StaticWindow(); }
inline THandScanForm* HandScanForm(TBaseForm& f) { return &f.HandScanWindow(); }
inline const orvi::ShowClock& Clock(const TBaseForm& f) { return f.PlayClock(); }
inline bool CtrlHeld(const TBaseForm& f) { return f.CtrlLatched(); }
// The file names the console holds: the show's held name (what Save writes to) and open name
// (the loader's input), and the recoding table's open and save names.
inline QString HeldShowName(TBaseForm& f) { return QString::fromStdString(f.State().Document.HeldName()); }
inline QString OpenShowName(TBaseForm& f) { return QString::fromStdString(f.State().Document.OpenName()); }
inline QString CoderOpenName(TBaseForm& f) { return QString::fromStdString(f.State().CoderFiles.open); }
inline QString CoderSaveName(TBaseForm& f) { return QString::fromStdString(f.State().CoderFiles.save); }
inline vcl::VclTimer& TimerStatus(TBaseForm& f) { return f.Timer(TBaseForm::FormTimer::Status); }
inline vcl::VclTimer& TimerDataDmxToDsp(TBaseForm& f) { return f.Timer(TBaseForm::FormTimer::DataDmxToDsp); }
inline vcl::VclTimer& TimerShouClock(TBaseForm& f) { return f.Timer(TBaseForm::FormTimer::ShouClock); }
inline vcl::VclTimer& TimerSeqveser(TBaseForm& f) { return f.Timer(TBaseForm::FormTimer::Seqveser); }
inline vcl::VclTimer& TimerColorLentaTempa(TBaseForm& f) { return f.Timer(TBaseForm::FormTimer::ColorLentaTempa); }
inline vcl::VclTimer& TimerAvtoSave(TBaseForm& f) { return f.Timer(TBaseForm::FormTimer::AvtoSave); }

// A picture button as the operator sees it on a shown window: raised, big enough for a finger or
// a quick mouse, no caption, and its picture drawn for 1x and for 2x, not scaled from the other.
// Empty when so, else what is wrong.
inline std::string PictureButtonFault(const vcl::SpeedButton* b) {
  if (!b) return "missing";
  if (b->autoRaise()) return "flat until hovered";
  if (b->width() < 30 || b->height() < 30) return "smaller than 30 x 30";
  if (!b->text().isEmpty()) return "a caption";
  if (b->iconSize().width() < 20) return "a picture under 20 pixels";
  for (qreal ratio : {1.0, 2.0}) {
    const QPixmap picture = b->icon().pixmap(b->iconSize(), ratio);
    if (picture.isNull() || picture.size() != b->iconSize() * ratio) return "no picture at " + std::to_string(ratio);
  }
  return {};
}

class Console : public SimFolder {
 protected:
  void SetUp() override {
    SimFolder::SetUp();
    drive_ = dir_ / "drive_c";
    std::filesystem::create_directories(drive_ / "Dawnex" / "Orvelina");
    setenv("ORVI_DRIVE_C", drive_.c_str(), 1);
    vcl::SetDialogs(&dialogs);
  }
  void TearDown() override {
    form.reset();
    vcl::SetDialogs(nullptr);
    unsetenv("ORVI_DRIVE_C");
    SimFolder::TearDown();
  }
  template <class Form = TBaseForm>
  Form& Start() {
    auto f = std::make_unique<Form>();
    Form& ref = *f;
    form = std::move(f);
    form->FormCreate();
    return ref;
  }
  // Started, shown and active, so clicks and focus changes behave as for the operator; the
  // sequencer timer stopped when `still`, so tests step it by hand.
  TBaseForm& StartShown(bool still = false) {
    TBaseForm& f = Start();
    if (still) TimerSeqveser(f).SetEnabled(false);
    f.show();
    f.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    return f;
  }
  // Shows `w` and makes it the active window (another window of the program, or the console's
  // own again).
  static void Activate(QWidget& w) {
    w.show();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  }
  // Processes events until `done` or the time-out.
  template <class F>
  bool WaitFor(F done, int ms = 10000) {  // generous: a loaded machine may be slow, never wrong
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QTest::qWait(10);
    return done();
  }
  std::filesystem::path drive_;
  vcl::ScriptedDialogs dialogs;
  std::unique_ptr<TBaseForm> form;
};
