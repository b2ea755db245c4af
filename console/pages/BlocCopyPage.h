// The page "Копирование": block copies of channel levels within the current scene, across all
// scenes or a range of scenes, copies of whole scenes, and the group "Имен ", which copies one
// fixture's names onto the following fixtures, numbers the copies and marks them with colours.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QWidget>
#include <functional>

#include "show/ConsoleState.h"
#include "pages/PageHost.h"
#include "vcl/vcl_speedbutton.h"
#include "vcl/vcl_spinedit.h"

namespace orvi {

class BlocCopyPage : public QWidget {
  Q_OBJECT

 public:
  BlocCopyPage(PageHost& host, ConsoleState& state, QWidget* parent = nullptr);

  // The channel fields stay consistent: Last not below First, From past Last while "Связать".
  void SpinEditNameFirstChange();
  void SpinEditNameLastChange();
  void SpinEditNameFromChange();
  // The name-block copy, repeated for the number of fixtures.
  void ButtonNameBlocCopyClick();
  // Level block copies: in the current scene, in every scene, in a range of scenes; whole scenes.
  void ButtonLevelBlocCopyClick();
  void SpeedButtonLevelJobScensClick();
  void SpeedButtonScenAllCopyClick();
  void ButtonScenaBlocCopyClick();

 private:
  void KeepFromPastLast();
  // The undo copy, then `copy`; false from `copy` shows the refusal `warning`.
  void BlockCopy(const std::function<bool()>& copy, const char* warning);

  PageHost& host_;
  ConsoleState& st_;

  vcl::SpinEdit* SpinEditLevelFirst = nullptr;
  vcl::SpinEdit* SpinEditLevelLast = nullptr;
  vcl::SpinEdit* SpinEditLevelFrom = nullptr;
  vcl::SpinEdit* SpinEditChBeg = nullptr;
  vcl::SpinEdit* SpinEditChFin = nullptr;
  vcl::SpinEdit* SpinEditChTo = nullptr;
  vcl::SpinEdit* SpinEditAllScChbeg = nullptr;
  vcl::SpinEdit* SpinEditAllScChFin = nullptr;
  vcl::SpinEdit* SpinEditAllScChTo = nullptr;
  vcl::SpinEdit* SpinEditAllScChbegSc = nullptr;
  vcl::SpinEdit* SpinEditAllScChFinSc = nullptr;
  vcl::SpinEdit* SpinEditAllScChToSc = nullptr;
  vcl::SpinEdit* SpinEditScenaFirst = nullptr;
  vcl::SpinEdit* SpinEditScenaLast = nullptr;
  vcl::SpinEdit* SpinEditScenaFrom = nullptr;

  QGroupBox* GroupBoxNameBloc = nullptr;
  vcl::SpinEdit* SpinEditNameFirst = nullptr;
  vcl::SpinEdit* SpinEditNameLast = nullptr;
  vcl::SpinEdit* SpinEditNameFrom = nullptr;
  vcl::SpinEdit* SpinEditRepeatName = nullptr;
  vcl::SpinEdit* SpinEditFifsrtDigit = nullptr;
  QCheckBox* CheckBoxNamePlus = nullptr;
  QCheckBox* CheckBoxbEGcH = nullptr;
  QCheckBox* CheckBoxTogmame = nullptr;
  vcl::SpeedButton* SpeedButtonNameBlocCopy = nullptr;
};

}  // namespace orvi
