/*
 * Builds the sequencer page and hands its control events to the window through the Actions
 * callbacks set by SetActions. The window drives the display back through the Show, Set and
 * SetLamp methods. Scene positions are counted from 0 on the bar and from 1 in the labels.
 * ShowScene moves the bar under a signal blocker, so a display update does not run sceneChanged.
 * operatorSceneMove_ is set on each slider action and cleared as the next change is reported,
 * which tells operator moves from code moves.
 */
#include "pages/SequencerPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QStyle>
#include <utility>

#include "pages/HintPictures.h"
#include "vcl/vcl_guard.h"
#include "vcl/vcl_label.h"
#include "vcl/vcl_opaquelabel.h"
#include "vcl/vcl_scrollbar.h"
#include "show/Sequencer.h"

namespace orvi {

SequencerPage::SequencerPage(QWidget* parent) : QWidget(parent) {
  setObjectName("TabSheetSeqvenser");
  auto* grid = new QGridLayout(this);

  grid->addWidget(new vcl::Label("Темп", this), 0, 0);
  ScrollBarTemp = vcl::MakeScrollBar(this, "ScrollBarTemp", Qt::Horizontal, TempoMin, TempoMax, 10, 44,
                                     "Установка времени перехода на следующую сцену");
  grid->addWidget(ScrollBarTemp, 0, 1);
  // The label keeps this start text until the window calls ShowTempo.
  LabelTemp = vcl::MakeLabel(this, "LabelTemp", "120 сцен/мин", "Время перехода на следующую сцену ");
  grid->addWidget(LabelTemp, 0, 2);

  // Beat lamp, Play and Stop, the clock.
  auto* transport = new QHBoxLayout;
  // A box filled with the lamp's colour: a change of colour repaints the box and nothing else.
  ShapeTempClikc = new StripMark(this);
  ShapeTempClikc->setObjectName("ShapeTempClikc");
  ShapeTempClikc->setFixedSize(22, 22);
  // Qt does not erase the box before painting it, so StripMark must fill its whole area.
  ShapeTempClikc->setAttribute(Qt::WA_OpaquePaintEvent);
  // The lamp starts in the palette's button colour, and lamp_ is filled here so Lamp() has a value
  // from the start.
  SetLamp(palette().color(QPalette::Button));
  transport->addWidget(ShapeTempClikc);
  SpeedButtonPlay = new vcl::SpeedButton(this);
  SpeedButtonPlay->setObjectName("SpeedButtonPlay");
  SpeedButtonPlay->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  SpeedButtonPlay->setToolTip(PlayHint);
  SpeedButtonStop = new vcl::SpeedButton(this);
  SpeedButtonStop->setObjectName("SpeedButtonStop");
  SpeedButtonStop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
  SpeedButtonStop->setToolTip(StopHint);
  // Play and Stop share one group, and Stop starts down because nothing plays when the page is
  // built.
  auto* group = new vcl::SpeedButtonGroup(this);
  group->Add(SpeedButtonStop);
  group->Add(SpeedButtonPlay);
  SpeedButtonStop->SetDown(true);
  for (auto* b : {SpeedButtonPlay, SpeedButtonStop}) {
    b->setIconSize(QSize(24, 24));
    transport->addWidget(b);
  }
  auto* clock = new QVBoxLayout;
  // The clock's and the scene numbers' changes repaint only their own labels.
  LabelTimeShou = vcl::MakeLabel<vcl::OpaqueLabel>(this, "LabelTimeShou", "Время в Шоу ?", {}, QColor(255, 0, 0));
  LabelTimePause = vcl::MakeLabel<vcl::OpaqueLabel>(this, "LabelTimePause", "Время  Паузы  ", {}, QColor(128, 0, 128));
  clock->addWidget(LabelTimeShou);
  clock->addWidget(LabelTimePause);
  transport->addLayout(clock, 1);
  grid->addLayout(transport, 1, 0, 1, 3);

  // The scene bar and its labels.
  grid->addWidget(new vcl::Label("Сцена", this), 2, 0);
  // The bar counts scenes from 0; ShowScene and ShowAddedScene later reset its maximum.
  ScrollBarStep = vcl::MakeScrollBar(this, "ScrollBarStep", Qt::Horizontal, 0, 1, 10, 0, "Установка текущей сцены");
  grid->addWidget(ScrollBarStep, 2, 1);
  LabelStep = vcl::MakeLabel<vcl::OpaqueLabel>(this, "LabelStep", "1", "Номер текущей сцены");
  LabelCoda = vcl::MakeLabel<vcl::OpaqueLabel>(this, "LabelCoda", "2", "Максимальное кол-во сцен");
  // The scene numbers (up to 256) change at every step while playing: a fixed size keeps each
  // change a repaint of the label, with no new layout of the page.
  // The two read outwards from the "/" between them.
  for (QLabel* number : {LabelStep, LabelCoda})
    number->setFixedSize(number->fontMetrics().horizontalAdvance("256") + 4, number->sizeHint().height());
  LabelStep->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* counts = new QHBoxLayout;
  counts->addWidget(LabelStep);
  counts->addWidget(new vcl::Label("/", this));
  counts->addWidget(LabelCoda);
  counts->addStretch(1);
  grid->addLayout(counts, 2, 2);

  auto* list = new QHBoxLayout;
  // The lambda captures `list` by reference, so it is used only while the constructor runs.
  auto listButton = [&](const char* name, const char* text, const char* hint) {
    auto* b = new vcl::SpeedButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    list->addWidget(b);
    return b;
  };
  SpeedButtonNewScena = listButton("SpeedButtonNewScena", "+", "Создать новую сцену после текущей");
  SpeedButtonScenaCopy = listButton("SpeedButtonScenaCopy", "Буфер", "Копировать текущую сцену в буфер");
  SpeedButtonNewScenaPaste = listButton("SpeedButtonNewScenaPaste", "+Буфер",
                                        "Создать новую сцену после текущей и скопировать в нее сцену из буфера");
  ButtonScenaPaste = listButton("ButtonScenaPaste", "Заменить", "Заменить текущую сцену Сценой  из буфера");
  SpeedButtonScenaDelete = listButton("SpeedButtonScenaDelete", "-", "Удалить текущую сцену");
  // The paste pair starts disabled, and in this file only SetPasteTips enables it, once a scene is
  // in the buffer.
  SpeedButtonNewScenaPaste->setEnabled(false);
  ButtonScenaPaste->setEnabled(false);
  list->addStretch(1);
  grid->addLayout(list, 5, 0, 1, 3);

  // The start-scene preset and "Кольцо".
  ScrollBarScenHand = vcl::MakeScrollBar(this, "ScrollBarScenHand", Qt::Horizontal, 0, 255, 10, ScenHandStartPosition,
                                         "Выбор предварительной  установка начальной сцены ");
  // The same ScenHandLabel call runs in the valueChanged handler below, so the start text and the
  // text after each move agree.
  LabelScenHand = vcl::MakeLabel(this, "LabelScenHand", QString::fromStdString(ScenHandLabel(ScenHandStartPosition)),
                                 "Предварительный выбор сцены");
  SpeedButtonScenHand = new vcl::SpeedButton(this);
  SpeedButtonScenHand->setObjectName("SpeedButtonScenHand");
  SpeedButtonScenHand->setText("Уст");
  SpeedButtonScenHand->setToolTip("Предварительная  установка начальной сцены ");
  grid->addWidget(SpeedButtonScenHand, 3, 0);
  grid->addWidget(ScrollBarScenHand, 3, 1);
  grid->addWidget(LabelScenHand, 3, 2);
  CheckBoxRepeat = new QCheckBox("Кольцо", this);
  CheckBoxRepeat->setObjectName("CheckBoxRepeat");
  CheckBoxRepeat->setChecked(true);
  CheckBoxRepeat->setToolTip("При наличии флажка сцены повторяются по кругу безконечно");
  grid->addWidget(CheckBoxRepeat, 4, 0, 1, 2);

  // Column 1 takes the spare width, so the bars stretch; row 6 is left empty and takes the spare
  // height, which keeps the rows above it together at the top.
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(6, 1);

  vcl::OnSignal(ScrollBarScenHand, &QScrollBar::valueChanged, this, [this](int position) {
    LabelScenHand->setText(QString::fromStdString(ScenHandLabel(position)));
  });
  SpeedButtonScenHand->SetOnClick([this] { SpeedButtonScenHandClick(); });
}

void SequencerPage::SetActions(const Actions& actions) {
  // The callback is copied into the lambda here, so changing `actions` later has no effect;
  // tempoChanged gets no value and reads TempoPosition itself.
  vcl::OnSignal(ScrollBarTemp, &QScrollBar::valueChanged, this, [run = actions.tempoChanged] { run(); });
  // std::exchange hands the flag to sceneChanged and clears it in one step. Only the change that
  // follows a slider action counts as the operator's, and setValue from code arrives with false.
  vcl::OnSignal(ScrollBarStep, &QScrollBar::valueChanged, this, [this, run = actions.sceneChanged](int scene) {
    run(scene, std::exchange(operatorSceneMove_, false));
  });
  // Mouse, wheel and keys on the scene bar come as actions before the value follows; only such a
  // move is the operator's.
  vcl::OnSignal(ScrollBarStep, &QAbstractSlider::actionTriggered, this,
                [this] { operatorSceneMove_ = ScrollBarStep->sliderPosition() != ScrollBarStep->value(); });
  SpeedButtonPlay->SetOnClick(actions.play);
  SpeedButtonPlay->SetOnDoubleClick(actions.playDoubleClick);
  SpeedButtonStop->SetOnClick(actions.stop);
  SpeedButtonNewScena->SetOnClick(actions.newScene);
  SpeedButtonScenaCopy->SetOnClick(actions.copyScene);
  SpeedButtonNewScenaPaste->SetOnClick(actions.newScenePaste);
  ButtonScenaPaste->SetOnClick(actions.pasteScene);
  SpeedButtonScenaDelete->SetOnClick(actions.deleteScene);
}

int SequencerPage::TempoPosition() const { return ScrollBarTemp->value(); }
void SequencerPage::SetTempoPosition(int position) { ScrollBarTemp->setValue(position); }
void SequencerPage::ShowTempo(const QString& label) { LabelTemp->setText(label); }

int SequencerPage::Scene() const { return ScrollBarStep->value(); }

// The numbers are shown first; the bar is then updated quietly.
void SequencerPage::ShowScene(int current, int last) {
  ShowSceneNumbers(current, last);
  // The blocker covers both calls below, so neither the clamp from setMaximum nor setValue runs
  // sceneChanged.
  const QSignalBlocker quiet(ScrollBarStep);
  // The maximum is set before the value so that setValue is not clamped to the old reach, e.g.
  // last 9 gives maximum 10 and current 9 fits.
  ScrollBarStep->setMaximum(SceneBarMaximum(last));
  ScrollBarStep->setValue(current);
}

void SequencerPage::ShowSceneNumbers(int current, int last) {
  // Current 0 is shown as "1".
  LabelStep->setText(QString::number(current + 1));
  LabelCoda->setText(QString::number(last + 1));
}

void SequencerPage::ShowAddedScene(int last) {
  LabelCoda->setText(QString::number(last + 1));
  // The bar only grows here, and stops at 255 as SceneBarMaximum does, e.g. last 254 gives maximum
  // 255 and last 255 leaves it at 255. Because the maximum never shrinks, the value is never
  // clamped and no change runs.
  if (last <= 254) ScrollBarStep->setMaximum(last + 1);
}

// No slider action runs here, so sceneChanged gets byOperator false. Qt clamps the preset to the
// bar's maximum, e.g. preset 200 with maximum 10 moves the bar to 10, and a preset equal to the
// current value runs nothing.
void SequencerPage::SpeedButtonScenHandClick() { ScrollBarStep->setValue(ScrollBarScenHand->value()); }

// Only the chosen button is set down; the other belongs to the same group.
void SequencerPage::SetPlaying(bool playing) { (playing ? SpeedButtonPlay : SpeedButtonStop)->SetDown(true); }

// Only Play is hidden; Stop stays usable.
void SequencerPage::SetStaticEditing(bool on) { SpeedButtonPlay->setVisible(!on); }

// When enabled, the paste pair is left as it is, because whether the buffer holds a scene is
// decided only by SetPasteTips.
void SequencerPage::SetSceneEditing(bool enabled) {
  for (auto* b : {SpeedButtonNewScena, SpeedButtonScenaCopy, SpeedButtonScenaDelete}) b->setEnabled(enabled);
  if (!enabled) {
    SpeedButtonNewScenaPaste->setEnabled(false);
    ButtonScenaPaste->setEnabled(false);
  }
}

// The scene number goes into both tooltips before the pair is enabled.
void SequencerPage::SetPasteTips(int scene) {
  const QString number = QString::number(scene);
  SpeedButtonNewScenaPaste->setToolTip("Создать новую сцену после текущей и скопировать в нее сцену " + number +
                                       " из буфера");
  ButtonScenaPaste->setToolTip("Заменить текущую сцену Сценой " + number + " из буфера");
  SpeedButtonNewScenaPaste->setEnabled(true);
  ButtonScenaPaste->setEnabled(true);
}

// Only one of the two labels changes; the other keeps its last text.
void SequencerPage::ShowClock(bool playing, const QString& text) {
  (playing ? LabelTimeShou : LabelTimePause)->setText(text);
}

// lamp_ is stored so that Lamp() returns the colour last set.
void SequencerPage::SetLamp(const QColor& color) {
  lamp_ = color;
  ShapeTempClikc->SetColor(color);
}

}  // namespace orvi
