// The static-pictures window: scene 0 becomes the edit buffer and the selection the members while
// it is open; pictures are read into it, written from it, erased, and a scene of the show can be
// imported. Opening stashes what it takes over and closing puts it back.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QScrollBar>
#include <array>

#include "show/ConsoleState.h"
#include "pages/PageHost.h"
#include "vcl/vcl_speedbutton.h"

namespace orvi {

// Pictures 0..15: the read button's and the write button's object names, and their caption.
struct StaticPictureKey {
  const char* read;
  const char* write;
  const char* caption;
};
inline constexpr std::array<StaticPictureKey, 16> StaticPictureKeys = {{
    {"SpeedButton1", "SpeedButton9", "1"},      {"SpeedButton2", "SpeedButton16", "2"},
    {"SpeedButton3", "SpeedButton17", "3"},     {"SpeedButton4", "SpeedButton24", "4"},
    {"SpeedButton5", "SpeedButton10", "5"},     {"SpeedButton6", "SpeedButton15", "6"},
    {"SpeedButton7", "SpeedButton18", "7"},     {"SpeedButton8", "SpeedButton23", "8"},
    {"SpeedButtonSpase", "SpeedButton11", "--"}, {"SpeedButtonZ", "SpeedButton14", "Z"},
    {"SpeedButtonX", "SpeedButton19", "X"},     {"SpeedButtonC", "SpeedButton22", "C"},
    {"SpeedButtonV", "SpeedButton12", "V"},     {"SpeedButtonB", "SpeedButton13", "B"},
    {"SpeedButtonN", "SpeedButton20", "N"},     {"SpeedButtonM", "SpeedButton21", "M"}}};

}  // namespace orvi

class TStaticForm : public QDialog {
  Q_OBJECT

 public:
  TStaticForm(orvi::PageHost& host, orvi::ConsoleState& state);

  // The main window's open command; while open it only brings the window to the front.
  void Open();
  bool IsOpen() const { return st_.data.StaticEdit.has_value(); }

  void ReadChaser(int picture);
  void SaveChaser(int picture);
  void ScrollBar1Change();
  void SpeedButtonDel1Click();
  void SpeedButtonDelAllClick();
  void SpeedButtonUndoStClick();
  // Escape and every other way a dialog is dismissed close the window like its close button.
  void done(int result) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Ends the editing, once per opening: scene 0, fade steps, current scene and selection come
  // back from the stash. Every way of closing the window (close(), Escape, the window manager)
  // runs it.
  void FormClose();
  void ClearSelection();
  void RefreshFromSceneZero();

  orvi::PageHost& host_;
  orvi::ConsoleState& st_;

  vcl::SpeedButton* SpeedButton27 = nullptr;         // the read group's hidden button
  vcl::SpeedButton* SpeedButton28 = nullptr;         // the write group's hidden button
  QScrollBar* ScrollBar1 = nullptr;
  QLabel* Label1 = nullptr;
  vcl::SpeedButton* SpeedButtonDel1 = nullptr;
  vcl::SpeedButton* SpeedButtonDelAll = nullptr;
  vcl::SpeedButton* SpeedButtonUndoSt = nullptr;
};
