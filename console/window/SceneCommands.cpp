#include "window/SceneCommands.h"

#include <QPalette>
#include <algorithm>

#include "pages/SequencerPage.h"
#include "show/Channels.h"
#include "show/ColorFile.h"
#include "show/SceneList.h"
#include "vcl/vcl_dialogs.h"
#include "window/MainMenu.h"

namespace orvi {

SceneCommands::SceneCommands(QWidget* window, ConsoleState& state, const UsbLink& link, SceneHost& host,
                             SceneView& view, vcl::VclTimer& stepTimer, vcl::VclTimer& lampTimer)
    : window_(window), st_(state), link_(link), host_(host), view_(view), stepTimer_(stepTimer),
      lampTimer_(lampTimer) {}

void SceneCommands::Play() {
  st_.data.PlayMode = true;
  clock_.Reset();
  view_.SetPlaying(true);
  view_.SetSceneEditingEnabled(false);
}

void SceneCommands::Stop() {
  st_.data.PlayMode = false;
  clock_.Reset();
  view_.SetPlaying(false);
  view_.SetSceneEditingEnabled(true);
}

void SceneCommands::PlayFromFirst() {
  Play();
  st_.Cell(HdrCurScenePos) = 0;
}

ClockSecondTexts SceneCommands::InterfaceTexts() const {
  return ShowClockTexts(st_.Controls.Demo, link_.Opened(), link_.InterfaceStatusText());
}

void SceneCommands::TakeCaptionPrefix(const std::string& prefix) {
  if (prefix == st_.CaptionPrefix) return;
  st_.CaptionPrefix = prefix;
  host_.ShowCaptionPrefix();
}

void SceneCommands::ShowInterfaceState() { TakeCaptionPrefix(InterfaceTexts().CaptionPrefix); }

void SceneCommands::ClockSecond() {
  const ClockSecondTexts texts = InterfaceTexts();
  TakeCaptionPrefix(texts.CaptionPrefix);
  host_.ShowClockStatus(QString::fromStdString(texts.StatusPanel));
  clock_.CountSecond();
  const bool playing = st_.data.PlayMode;
  view_.ShowPlayTime(playing, QString::fromStdString(ShowClockLabel(clock_, playing)));
}

void SceneCommands::SequencerStep() {
  lampTimer_.SetEnabled(true);
  view_.SetLamp(st_.Controls.Output.Get() == OutputMode::Macros ? QColor(255, 0, 0)
                : st_.Controls.BlackOut.Get()              ? QColor(0, 0, 0)
                                                           : QColor(0, 255, 0));
  if (!st_.data.PlayMode) return;
  const SceneAdvance step = AdvanceScene(st_.ShowMemory());
  // At the wrap a run mode of the conveyor loads its next show, which plays from scene 0.
  if (step.Wrapped && st_.Konveyr.LoadsAtWrap()) host_.KonveyrJob();
  ComputeAutoStep(step.Previous, st_.ShowMemory(), stepTimer_.Interval(), st_.AutoStep);
  host_.Refresh();
}

void SceneCommands::LampOff() {
  lampTimer_.SetEnabled(false);
  view_.SetLamp(window_->palette().color(QPalette::Button));
}

void SceneCommands::SceneBarMoved(bool byOperator) {
  // While playing the refresh only puts the bar back on the playing scene.
  if (!st_.data.PlayMode) {
    st_.Cell(HdrCurScenePos) = static_cast<std::uint8_t>(view_.SceneOnBar());
    if (byOperator && st_.Controls.AutoAdd && AutoAddScene(st_.ShowMemory()))
      view_.ShowAddedScene(st_.Cell(HdrLastScenePos));
  }
  host_.Refresh();
}

void SceneCommands::TempoBarMoved() {
  st_.Cell(HdrTempoPos) = static_cast<std::uint8_t>(view_.TempoOnBar());
  ShowTempo();
}

void SceneCommands::ShowTempo() {
  const TempoSetting tempo = TempStatus(st_.ShowMemory());
  stepTimer_.SetInterval(tempo.IntervalMs);  // the same interval does not restart the period
  // Every refresh comes here; the label is set only when its text changes.
  if (tempo.Label == tempoShown_) return;
  tempoShown_ = tempo.Label;
  view_.ShowTempo(QString::fromStdString(tempo.Label));
}

void SceneCommands::ShowStoredScene() {
  view_.SetTempoOnBar(st_.Cell(HdrTempoPos));
  ShowTempo();
  // The scene bar shows the stored scenes without running its change operation, so no refresh
  // moves the current scene or adds one. A stored scene past the bar's reach (one past the last
  // scene) is taken as that place, so the bar and the scene that is edited and played agree.
  const int last = st_.Cell(HdrLastScenePos);
  const int maximum = SequencerPage::SceneBarMaximum(last);
  const auto current = static_cast<std::uint8_t>(std::min<int>(st_.Cell(HdrCurScenePos), maximum));
  st_.Cell(HdrCurScenePos) = current;
  view_.ShowScene(current, last);
  st_.DisplayedScene = current;
}

void SceneCommands::Edit(const std::function<void()>& edit) {
  if (st_.data.PlayMode) return;
  host_.KeepUndoCopy();
  edit();
  host_.Refresh();
}

void SceneCommands::CopyPrevious() { Edit([this] { CopyPredScena(st_.ShowMemory()); }); }
void SceneCommands::Clear() { Edit([this] { ClearScena(st_.ShowMemory()); }); }
void SceneCommands::Insert() { Edit([this] { InsertNewScena(st_.ShowMemory()); }); }

void SceneCommands::Delete() {
  Edit([this] {
    DeleteScena(st_.ShowMemory());
    host_.Refresh();
  });
}

void SceneCommands::Paste() { Edit([this] { LoadFromPaste(st_.data); }); }

void SceneCommands::InsertPaste() {
  Edit([this] {
    InsertNewScena(st_.ShowMemory());
    LoadFromPaste(st_.data);
  });
}

void SceneCommands::CopyToBuffer() {
  if (st_.data.PlayMode) return;
  view_.SetPasteTips(st_.Cell(HdrCurScenePos) + 1);
  view_.SetPasteEnabled(true);
  SaveToPaste(st_.data);
  host_.Status(" Записать в буфер ");
  host_.Refresh();
}

void SceneCommands::ToggleAutoAdd() {
  view_.SetAutoAdd(!st_.Controls.AutoAdd);
  host_.Status(AutoAddStatus);
}

bool SceneCommands::Confirmed(const char* question) const {
  return vcl::UseDialogs().AskYesNo(window_, question) == vcl::Answer::Yes;
}

void SceneCommands::ClearNameColours() {
  if (!Confirmed("Очистить цвета имен каналов?")) return;
  ClearNameColors(st_);
  host_.Refresh();
}

void SceneCommands::ClearHintImages() {
  if (!Confirmed("Очистить графическую подсказку каналов?")) return;
  orvi::ClearHintImages(st_);
  host_.Refresh();
}

void SceneCommands::ClearSplitColours() {
  if (!Confirmed("Очистить цветовые границы каналов?")) return;
  const QColor colour = host_.WindowColour();
  ClearSplitColors(st_, static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                   static_cast<std::uint8_t>(colour.blue()));
  host_.Refresh();
}

// The names are cleared on Yes; the name boxes show the names either way.
void SceneCommands::ClearChannelNames() {
  if (Confirmed("Очистить имена каналов?")) ClearNames(st_.ShowMemory());
  st_.NamesChanged.Emit();
}

}  // namespace orvi
