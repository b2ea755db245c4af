/*
 * A non-modal, stay-on-top window for editing the static pictures kept in show memory. Open stops
 * play and takes a stash of part of the show into data.StaticEdit. It then clears scene 0, the
 * selection flags and the fade steps. The keys copy between scene 0 (with the selection flags) and
 * sixteen picture slots, and the scroll bar copies a chosen scene into scene 0. FormClose puts the
 * stash back, and every way of closing leads through it.
 */
#include "window/Static.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <algorithm>

#include "output/TickInputs.h"
#include "vcl/vcl_label.h"
#include "vcl/vcl_dialogs.h"
#include "vcl/vcl_guard.h"
#include "vcl/vcl_scrollbar.h"

using namespace orvi;

namespace {

// Picture k starts k·StaticPictureSize bytes after StaticPicturesOfs. It holds ChannelTableSize
// selection flags followed by the levels, so picture 2 begins at StaticPicturesOfs +
// 2·StaticPictureSize.
std::size_t PictureOfs(int k) { return static_cast<std::size_t>(StaticPicturesOfs + StaticPictureSize * k); }

// A key of the keyboard: raised, square, its caption centred and bold.
void KeyFace(vcl::SpeedButton* b, const QFont& font) {
  b->setAutoRaise(false);
  b->setFixedSize(32, 30);
  b->setFont(font);
}

}  // namespace

TStaticForm::TStaticForm(PageHost& host, ConsoleState& state)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint), host_(host), st_(state) {
  setObjectName("StaticForm");
  setWindowTitle("Статические картинки");
  setModal(false);
  setAttribute(Qt::WA_QuitOnClose, false);  // the main window alone ends the program
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0, 128, 128));
  setPalette(p);
  auto* layout = new QHBoxLayout(this);

  // One group of sixteen buttons in four columns of four, with its hidden seventeenth.
  QFont keyFont = font();
  keyFont.setBold(true);
  // Each group has a hidden seventeenth button, which is returned so the code can put it down in
  // place of a visible key.
  auto buttonGroup = [this, layout, &keyFont](const char* caption, bool read, const char* hidden, const char* hint) {
    auto* box = new QGroupBox(caption, this);
    auto* grid = new QGridLayout(box);
    grid->setSpacing(3);
    auto* group = new vcl::SpeedButtonGroup(box);
    for (int k = 0; k < 16; ++k) {
      const StaticPictureKey& key = StaticPictureKeys[static_cast<std::size_t>(k)];
      auto* b = new vcl::SpeedButton(box);
      b->setObjectName(read ? key.read : key.write);
      b->setText(key.caption);
      b->setToolTip(hint);
      KeyFace(b, keyFont);
      group->Add(b);
      // Keys fill the columns from top to bottom: key 5 sits in row 1, column 1.
      grid->addWidget(b, k % 4, k / 4);
      // Each button captures its own k; in the read group it reads picture k, in the write group
      // it saves picture k.
      b->SetOnClick([this, k, read] { read ? ReadChaser(k) : SaveChaser(k); });
    }
    auto* h = new vcl::SpeedButton(box);
    h->setObjectName(hidden);
    h->hide();
    group->Add(h);
    layout->addWidget(box);
    return h;
  };
  SpeedButton27 = buttonGroup("Считать", true, "SpeedButton27", "Редактируемая статическая картинка");
  SpeedButton28 = buttonGroup("Записать ", false, "SpeedButton28", "Записать в  статическую картинку");

  auto* right = new QVBoxLayout;
  auto* scene = new QGroupBox(" Выбор сцены  ", this);
  auto* sceneRow = new QHBoxLayout(scene);
  ScrollBar1 = new vcl::ScrollBar(Qt::Horizontal, scene);
  ScrollBar1->setObjectName("ScrollBar1");
  ScrollBar1->setRange(0, SceneMax);
  ScrollBar1->setPageStep(10);
  // The change signal is connected only below, so this initial value copies no scene.
  ScrollBar1->setValue(1);
  ScrollBar1->setMinimumWidth(140);
  Label1 = new vcl::Label("1", scene);
  Label1->setObjectName("Label1");
  sceneRow->addWidget(ScrollBar1, 1);
  sceneRow->addWidget(Label1);
  vcl::OnSignal(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
  right->addWidget(scene);

  auto* erase = new QGroupBox("Стереть", this);
  auto* eraseRow = new QHBoxLayout(erase);
  auto eraseButton = [erase, eraseRow, &keyFont](const char* name, const char* text, const char* hint) {
    auto* b = new vcl::SpeedButton(erase);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    KeyFace(b, keyFont);  // the erase keys look like the picture keys beside them
    eraseRow->addWidget(b);
    return b;
  };
  SpeedButtonDel1 = eraseButton("SpeedButtonDel1", "X", "Стереть редактируемую сцену");
  SpeedButtonDelAll = eraseButton("SpeedButtonDelAll", "XX", "Стереть все статические картинки ");
  SpeedButtonUndoSt = eraseButton("SpeedButtonUndoSt", "M-", "Вернуть прежнюю сцену");
  // The undo key starts from the current offer and then follows every change to it.
  SpeedButtonUndoSt->setEnabled(st_.Undo.PicturesOffers.Get());
  st_.Undo.PicturesOffers.Subscribe([this](bool on) { SpeedButtonUndoSt->setEnabled(on); });
  SpeedButtonDel1->SetOnClick([this] { SpeedButtonDel1Click(); });
  SpeedButtonDelAll->SetOnClick([this] { SpeedButtonDelAllClick(); });
  SpeedButtonUndoSt->SetOnClick([this] { SpeedButtonUndoStClick(); });
  right->addWidget(erase);
  right->addStretch(1);
  layout->addLayout(right);
}

void TStaticForm::Open() {
  if (IsOpen()) {  // the stash is taken once per opening
    raise();
    activateWindow();
    return;
  }
  ShowImage& m = st_.ShowMemory();
  // Play stops and the visible ticks are stored before the stash is taken, so the stash holds the
  // current selection.
  st_.data.PlayMode = false;
  st_.StoreStripSelection();  // the visible ticks are part of the stashed selection
  st_.data.StaticEdit = TakeStaticStash(m);
  // Scene 0 becomes the empty edit buffer, and every channel's fade step is set to FadeStepJump.
  m[HdrCurScenePos] = 0;
  std::fill_n(m.begin() + RaschetAdr(0), SceneSize, std::uint8_t{0});
  std::fill_n(m.begin() + FadeStepsOfs, ChannelTableSize, FadeStepJump);
  ClearSelection();
  st_.StaticEditingChanged.Emit();
  host_.Refresh();
  st_.Controls.Crossfade.Set(static_cast<std::uint8_t>(CrossfadeMode::Off));
  show();
}

void TStaticForm::FormClose() {
  // Without an open editing session this does nothing, so a second close cannot put a stash back
  // twice.
  if (!IsOpen()) return;
  const StaticStash stash = *st_.data.StaticEdit;
  st_.data.StaticEdit.reset();
  PutStaticStashBack(stash, st_.ShowMemory());
  st_.ShowStripSelection();
  st_.StaticEditingChanged.Emit();
  host_.Refresh();
}

void TStaticForm::closeEvent(QCloseEvent* event) {
  // A failing FormClose only shows its message; the window still hides and the event is accepted,
  // so the close is never blocked.
  vcl::Guard(this, [this] { FormClose(); });
  hide();
  event->accept();
}

// Escape and the dialog's accept or reject end here, so they too pass through closeEvent and
// FormClose.
void TStaticForm::done(int) { close(); }

void TStaticForm::ClearSelection() {
  std::fill_n(st_.ShowMemory().begin() + SelectFlagsOfs, ChannelTableSize, std::uint8_t{0});
  st_.ShowStripSelection();
}

// The refresh runs before LevelsChanged is emitted.
void TStaticForm::RefreshFromSceneZero() {
  host_.Refresh();
  st_.LevelsChanged.Emit();
}

void TStaticForm::ReadChaser(int picture) {
  ShowImage& m = st_.ShowMemory();
  const std::size_t pic = PictureOfs(picture);
  // The picture's flags become the current selection.
  std::copy_n(m.begin() + pic, ChannelTableSize, m.begin() + SelectFlagsOfs);
  st_.ShowStripSelection();
  const std::size_t scene0 = static_cast<std::size_t>(RaschetAdr(0));
  // A channel takes the stored level only when its flag is exactly 1. For example, flag 1 with
  // level 200 gives 200, and flag 0 gives 0.
  for (std::size_t i = 0; i < ChannelTableSize; ++i) m[scene0 + i] = m[pic + i] == 1 ? m[pic + ChannelTableSize + i] : 0;
  RefreshFromSceneZero();
  SpeedButton28->SetDown(true);
}

void TStaticForm::SaveChaser(int picture) {
  ShowImage& m = st_.ShowMemory();
  // The visible ticks are stored first, so the flags copied into the picture match the strip.
  st_.StoreStripSelection();
  const std::size_t pic = PictureOfs(picture);
  std::copy_n(m.begin() + SelectFlagsOfs, ChannelTableSize, m.begin() + pic);
  // The levels go right after the flags, and scene 0 is copied as a whole, SceneSize bytes.
  std::copy_n(m.begin() + RaschetAdr(0), SceneSize, m.begin() + pic + ChannelTableSize);
  SpeedButton27->SetDown(true);
}

void TStaticForm::ScrollBar1Change() {
  const int position = ScrollBar1->value();
  Label1->setText(QString::number(position + 1));
  ShowImage& m = st_.ShowMemory();
  // Position p copies scene (p+1) modulo SceneCount into scene 0 and shows label p+1: position 0
  // copies scene 1, position 4 copies scene 5.
  const auto source = static_cast<std::uint8_t>((position + 1) % SceneCount);
  std::copy_n(m.begin() + RaschetAdr(source), SceneSize, m.begin() + RaschetAdr(0));
  SpeedButton27->SetDown(true);
  SpeedButton28->SetDown(true);
  ClearSelection();
  RefreshFromSceneZero();
}

void TStaticForm::SpeedButtonDel1Click() {
  if (vcl::UseDialogs().AskYesNo(this, "Удалить статическую картинку?") != vcl::Answer::Yes) return;
  // The undo copy is taken only after the Yes and before the clear, so the M- key can bring the
  // buffer back.
  st_.Undo.Take(st_.data, UndoLevel::By::Pictures);
  SpeedButton28->SetDown(true);
  std::fill_n(st_.ShowMemory().begin() + RaschetAdr(0), SceneSize, std::uint8_t{0});
  ClearSelection();
  RefreshFromSceneZero();
}

void TStaticForm::SpeedButtonDelAllClick() {
  if (vcl::UseDialogs().AskYesNo(this, "Удалить все Статические картинки?") != vcl::Answer::Yes) return;
  // Every picture is cleared along with scene 0, and the undo copy taken just before covers both.
  st_.Undo.Take(st_.data, UndoLevel::By::Pictures);
  SpeedButton27->SetDown(true);
  SpeedButton28->SetDown(true);
  ShowImage& m = st_.ShowMemory();
  std::fill_n(m.begin() + StaticPicturesOfs, StaticPictureSize * StaticPictureCount, std::uint8_t{0});
  std::fill_n(m.begin() + RaschetAdr(0), SceneSize, std::uint8_t{0});
  ClearSelection();
  RefreshFromSceneZero();
}

void TStaticForm::SpeedButtonUndoStClick() {
  st_.Undo.Restore(st_.data, UndoLevel::By::Pictures);
  // The edit buffer and its members come back: the boxes and the faders show them on any page.
  st_.ShowStripSelection();
  RefreshFromSceneZero();
}
