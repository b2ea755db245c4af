// The show file commands on the show document: open, save, save as, new, the autosave, the
// start-up's reopen and recovery, the settings file, the coder table's start-up load and the
// conveyor's loads. The unit runs the show's Open and Save dialogs; what is the window's (caption,
// status line, refresh, the empty show) it asks of its host.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>
#include <utility>

#include "show/ConsoleState.h"
#include "show/Settings.h"
#include "vcl/vcl_dialogs.h"

namespace orvi {

class KonveyrPanel;

// What the show file commands need of the main window.
class ShowFilesHost {
 public:
  // A text for the status line.
  virtual void Status(const QString& text) = 0;
  // The pages show the state.
  virtual void Refresh() = 0;
  // The caption with the current prefix and `name`.
  virtual void ShowCaption(const QString& name) = 0;
  // The empty show in place of the one loaded.
  virtual void ClearShow() = 0;
  // The static-pictures window's editing ends before the show is replaced.
  virtual void EndEditing() = 0;
  // The undo copy belongs to the show before: no restore button offers it any more.
  virtual void ForgetUndo() = 0;
  virtual void ShowTempo() = 0;
  virtual void ZoomGraph(int position) = 0;
  virtual void ShowWindowColours() = 0;

 protected:
  ~ShowFilesHost() = default;
};

class ShowFiles {
 public:
  // `dialogParent`: the window the dialogs belong to.
  ShowFiles(ConsoleState& state, KonveyrPanel& konveyr, ShowFilesHost& host, QWidget* dialogParent);

  // The show named by the open name loaded; true when it was (false: not found, only the status
  // says so).
  bool BlocOpenFile();
  void OpenItemClick();
  // The Save dialog, proposing the held name; the confirmed choice is saved and held.
  void SaveFileAs();
  void SaveAsItemClick();
  // Saved under the held name; a show never saved asks for one.
  void SaveFile();
  void NewItemClick();
  void TimerAvtoSaveTimer();

  // Start-up: the settings file's values into the state (a file that cannot be read reads as
  // empty, and throws after that); the last show reopened; the kept show recovered (false when
  // none was kept); the show named on the command line opened as Open opens a show (false when
  // none was named or it was not found: the open name is then the remembered show's again, also
  // after the thrown error of a file that cannot be read); the coder table, or the identity
  // written to the default file.
  void ReadIniFile();
  void ReopenLastShow();
  bool RecoverKeptShow();
  void SetNamedShow(std::string fileName) { namedShow_ = std::move(fileName); }
  bool OpenNamedShow();
  void LoadCoderTable();
  // The start-up has the show; `recovered`: it came back from the autosave file.
  void MarkShowReady(bool recovered);
  // Shut-down: the settings file; on a signal, the show kept for the next start.
  void WriteIniFile();
  void KeepShowForNextStart();
  // The OLA output's settings as the settings file gave them; a bad value's text is written back
  // as it stood until SetOla gives new ones.
  OlaSettings Ola() const { return ParseOlaSettings(olaUniverse_, olaPort_); }
  void SetOla(std::uint16_t universe, std::uint16_t port);

  // Conveyor: a slot's action (manual mode loads its show), a slot's assignment by the Open
  // dialog, the step at a run mode's wrap, and the warning before the clear.
  void KonveyrSlotJob(int slot);
  void KonveyrSlotAssign(int slot);
  void KonveyrJob();
  bool ConfirmWarning(const QString& question);

 private:
  // The Open dialog, proposing the open name; when confirmed, the choice is the open name.
  bool ChooseShowToOpen();
  // Open's steps after its dialog: the show of the open name loaded, its tempo and graph zoom,
  // the refresh; true when it loaded.
  bool OpenChosenShow();
  // A slot's show loaded by hand: the scene back to the first, the label, the refresh.
  void ManualLoad();
  // The open name as the conveyor's label shows it.
  QString ConvertorFileName() const;

  ConsoleState& st_;
  KonveyrPanel& konveyr_;
  ShowFilesHost& host_;
  QWidget* dialogParent_;
  // The show's dialogs; the names they show and give are the show document's.
  vcl::OpenDialog OpenDialogShou;
  vcl::SaveDialog SaveDialogShou;
  // The show named on the command line, empty for none.
  std::string namedShow_;
  std::string olaUniverse_;
  std::string olaPort_;
};

// The show file named on the console's command line (the arguments after the program's own name,
// Qt's options already taken out): the first argument, a host path made absolute against the
// current folder, a drive-C name as it stands, or a file:// URI's local path, percent-decoded (any
// other URI is taken as a path, which the loader then does not find). Empty when there is none.
std::string ShowFileFromArguments(const QStringList& arguments);

}  // namespace orvi
