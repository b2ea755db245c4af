/*
 * Carries out the show file commands on the state's show document. Every load goes through
 * BlocOpenFile, which loads whatever the document's open name holds, sets the caption or the
 * status line and drops the undo copy. Its callers then refresh, and they mark the data as saved
 * only when the load succeeded. The start-up must call ReadIniFile before ReopenLastShow and
 * OpenNamedShow, because it sets the open name those two read. The conveyor points the open name
 * at a slot's file before it loads.
 */
#include "window/ShowFiles.h"

#include <QFileInfo>
#include <QUrl>
#include <initializer_list>
#include <optional>

#include "pages/KonveyrPanel.h"
#include "show/CoderFile.h"
#include "show/IniFile.h"
#include "show/Settings.h"
#include "show/ShowFile.h"
#include "sysutils/sysutils.h"
#include "winpath/winpath.h"

namespace orvi {

ShowFiles::ShowFiles(ConsoleState& state, KonveyrPanel& konveyr, ShowFilesHost& host, QWidget* dialogParent)
    : st_(state), konveyr_(konveyr), host_(host), dialogParent_(dialogParent) {
  // Both show dialogs share the filter, the default extension and the rule that the folder must
  // exist; only the Save dialog asks before overwriting.
  for (vcl::FileDialog* d : std::initializer_list<vcl::FileDialog*>{&OpenDialogShou, &SaveDialogShou}) {
    d->Filter = ShowFileFilter;
    d->DefaultExt = ShowFileDefaultExt;
    d->PathMustExist = true;
  }
  SaveDialogShou.OverwritePrompt = true;
}

// ---- show file, new show, autosave --------------------------------------------------------

bool ShowFiles::BlocOpenFile() {
  host_.EndEditing();
  const std::string name = st_.Document.OpenName();
  // A failed load only writes the status line, so the caption keeps the previous show's name.
  const bool loaded = st_.Document.Open(st_.data, name) == LoadResult::Loaded;
  if (!loaded) host_.Status(ShowNotFoundStatus);
  else host_.ShowCaption(QString::fromStdString(name));
  // The undo copy is dropped whether or not the load succeeded.
  host_.ForgetUndo();
  return loaded;
}

bool ShowFiles::RecoverKeptShow() {
  // On false nothing is touched (caption, undo, status), so the start-up goes on to the named or
  // the last show.
  if (!st_.Document.RecoverKept(st_.data)) return false;
  host_.ShowCaption(QString::fromStdString(st_.Document.HeldName()));
  host_.ForgetUndo();
  host_.Status(KeptShowStatus);
  return true;
}

bool ShowFiles::OpenNamedShow() {
  if (namedShow_.empty()) return false;
  // The open name is restored after a failed load and after a thrown error. For example, settings
  // name show A and the command line names a missing B: the open name returns to A, and the
  // start-up's reopen then loads A.
  const std::string remembered = st_.Document.OpenName();
  st_.Document.SetOpenName(namedShow_);
  bool loaded = false;
  try {
    loaded = OpenChosenShow();
  } catch (...) {
    st_.Document.SetOpenName(remembered);
    throw;
  }
  if (!loaded) st_.Document.SetOpenName(remembered);
  return loaded;
}

bool ShowFiles::ChooseShowToOpen() {
  const std::optional<QString> chosen =
      OpenDialogShou.Execute(QString::fromStdString(st_.Document.OpenName()), dialogParent_);
  // A cancelled dialog leaves the open name unchanged and returns false.
  if (chosen) st_.Document.SetOpenName(chosen->toStdString());
  return chosen.has_value();
}

void ShowFiles::OpenItemClick() {
  if (ChooseShowToOpen()) OpenChosenShow();
}

bool ShowFiles::OpenChosenShow() {
  const bool loaded = BlocOpenFile();
  // Tempo, zoom and refresh also run after a failed load, so the pages match whatever the data now
  // holds.
  host_.ShowTempo();
  host_.ZoomGraph(GraphZoomPositionAfterOpen(st_.ShowMemory()));
  host_.Refresh();
  if (loaded) st_.Document.MarkSaved(st_.data);  // the refresh brings the shown names and steps into their forms
  return loaded;
}

void ShowFiles::SaveFileAs() {
  const std::optional<QString> chosen =
      SaveDialogShou.Execute(QString::fromStdString(st_.Document.HeldName()), dialogParent_);
  // On cancel nothing is saved and the caption stays.
  if (!chosen) return;
  host_.ShowCaption(*chosen);
  st_.Document.SaveAs(st_.data, chosen->toStdString());
}

void ShowFiles::SaveAsItemClick() {
  SaveFileAs();
  // AutoColorChange edits the show memory directly, so the window's colours are redrawn after it.
  if (!st_.Controls.ColorAuto) return;
  AutoColorChange(st_.ShowMemory());
  host_.ShowWindowColours();
}

void ShowFiles::SaveFile() {
  // A show that has never had a file name goes through the Save dialog instead.
  if (!st_.data.HasFileName) {
    SaveFileAs();
    return;
  }
  host_.ShowCaption(QString::fromStdString(st_.Document.HeldName()));
  st_.Document.Save(st_.data);
}

void ShowFiles::NewItemClick() {
  if (vcl::UseDialogs().AskYesNo(dialogParent_, "Создать новое ШОУ?") != vcl::Answer::Yes) return;
  // The Save dialog is offered before the clear, and the clear follows whether that dialog was
  // confirmed or cancelled.
  SaveFileAs();
  host_.ClearShow();
  host_.ShowCaption(NoFileNameCaption);
  host_.Refresh();
  st_.Document.MarkSaved(st_.data);  // the empty show has nothing to lose
}

void ShowFiles::TimerAvtoSaveTimer() {
  const std::string status = st_.Document.AutosaveStatus();
  // The autosave file is written on every tick, even when there is no status text.
  if (!status.empty()) host_.Status(QString::fromStdString(status));
  ShowDocument::WriteAutosave(st_.data);
}

void ShowFiles::MarkShowReady(bool recovered) {
  if (recovered) st_.Document.MarkUnsaved();  // its own file lacks what it kept
  else st_.Document.MarkSaved(st_.data);
}

void ShowFiles::KeepShowForNextStart() { st_.Document.KeepForNextStart(st_.data); }

// ---- settings file and coder table ----------------------------------------------------------

void ShowFiles::ReadIniFile() {
  const SettingsValues values = orvi::ReadIniFile();
  st_.Konveyr.Files = values.KonveyrFiles;
  st_.Document.SetOpenName(values.LastShowPath);
  // The open and save names of the coder file both start as the one path from the settings.
  st_.CoderFiles = {values.CoderPath, values.CoderPath};
  olaUniverse_ = values.OlaUniverse;
  olaPort_ = values.OlaPort;
  // When the stored texts parse, SetOla stores them back as the parsed numbers' decimal text. When
  // they don't, the text stays as it was read.
  if (const OlaSettings ola = Ola(); ola.error.empty()) SetOla(ola.universe, ola.port);
  // Slots are numbered from 1 to KonveyrSlotCount; all of them are painted before a read error is
  // thrown.
  for (int n = 1; n <= KonveyrSlotCount; ++n) konveyr_.PaintStartSlot(n, st_.Konveyr.File(n));
  // A settings file that stands there but cannot be read reads as empty, and says so.
  if (!values.ReadError.empty()) throw sysutils::EInOutError(5, values.ReadError);
}

void ShowFiles::ReopenLastShow() {
  // With no open name nothing loads, and the empty show stays.
  if (!st_.Document.OpenName().empty()) BlocOpenFile();
}

void ShowFiles::WriteIniFile() {
  SettingsValues values;
  values.KonveyrFiles = st_.Konveyr.Files;
  values.LastShowPath = st_.Document.HeldName();
  values.CoderPath = st_.CoderFiles.save;
  values.OlaUniverse = olaUniverse_;
  values.OlaPort = olaPort_;
  orvi::WriteIniFile(values);
}

void ShowFiles::SetOla(std::uint16_t universe, std::uint16_t port) {
  olaUniverse_ = std::to_string(universe);
  olaPort_ = std::to_string(port);
}

void ShowFiles::LoadCoderTable() {
  CoderFileNames& names = st_.CoderFiles;
  // The existence check uses the save name while the load reads the open name; ReadIniFile sets
  // both to the same path.
  if (CoderFileExists(names.save)) {
    LoadCoderFile(st_.CoderTab, names.open);
    return;
  }
  // With no file, the table starts as the identity and both names switch to the default path
  // before that file is loaded or created.
  SetCoderIdentity(st_.CoderTab);
  host_.Status(NoCoderFileStatus);
  names = {DefaultCoderFilePath, DefaultCoderFilePath};
  LoadOrCreateDefaultCoderFile(st_.CoderTab);
}

std::string ShowFileFromArguments(const QStringList& arguments) {
  // An empty argument list, or an empty first argument, gives the empty string.
  if (arguments.isEmpty() || arguments.front().isEmpty()) return {};
  const QString& argument = arguments.front();
  if (argument.startsWith("file:", Qt::CaseInsensitive)) {
    QUrl url(argument);
    if (url.host().compare("localhost", Qt::CaseInsensitive) == 0) url.setHost({});
    if (url.isLocalFile()) return url.toLocalFile().toStdString();
  }
  const std::string name = argument.toStdString();
  // A Windows path is returned as it stands; any other path is made absolute against the current
  // folder.
  if (winpath::IsWindowsPath(name)) return name;
  return QFileInfo(argument).absoluteFilePath().toStdString();
}

// ---- show conveyor ------------------------------------------------------------------------

QString ShowFiles::ConvertorFileName() const {
  return QString::fromStdString(ShortFileName(st_.Document.OpenName(), 7));
}

void ShowFiles::KonveyrSlotAssign(int slot) {
  if (!ChooseShowToOpen()) return;
  // Slots are 1-based, so slot 3 fills Files[2]; the choice also stays as the document's open
  // name.
  st_.Konveyr.Files[static_cast<std::size_t>(slot - 1)] = st_.Document.OpenName();
  konveyr_.PaintSlot(slot, true, QString::fromStdString(KonveyrAssignedCaption(slot, st_.Document.OpenName())));
}

void ShowFiles::KonveyrSlotJob(int slot) {
  // The selection is shown whether or not Pick asks for a load.
  const bool load = st_.Konveyr.Pick(slot);
  konveyr_.ShowSelection();
  if (!load) return;
  st_.Document.SetOpenName(st_.Konveyr.File(slot));
  ManualLoad();
}

void ShowFiles::ManualLoad() {
  const bool loaded = BlocOpenFile();
  // The scene position goes back to 0 even after a failed load.
  st_.Cell(HdrCurScenePos) = 0;
  konveyr_.ShowLoaded(ConvertorFileName());
  host_.Refresh();
  if (loaded) st_.Document.MarkSaved(st_.data);
}

void ShowFiles::KonveyrJob() {
  const KonveyrChoice choice = st_.Konveyr.Next();
  // A slot of 0 or less loads nothing this step, but the scene still goes back to 0 and the choice
  // is taken.
  if (choice.slot > 0) {
    st_.Document.SetOpenName(st_.Konveyr.File(choice.slot));
    BlocOpenFile();  // an error ends the step here: position and label stay for the next try
  }
  st_.Cell(HdrCurScenePos) = 0;
  if (choice.slot > 0) konveyr_.ShowLoaded(QString::number(choice.slot) + " " + ConvertorFileName());
  // Take runs only once the load step has passed.
  st_.Konveyr.Take(choice);
}

bool ShowFiles::ConfirmWarning(const QString& question) {
  // Only a Yes in the warning box returns true.
  return vcl::UseDialogs().AskYesNo(dialogParent_, question, vcl::BoxKind::Warning) == vcl::Answer::Yes;
}

}  // namespace orvi
