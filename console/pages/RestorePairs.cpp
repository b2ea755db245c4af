#include "pages/RestorePairs.h"

#include "pages/ButtonPicture.h"

namespace orvi {

QHBoxLayout* RestorePairs::MakeRow(QWidget* sheet, int pair) {
  auto* row = new QHBoxLayout;
  auto* mem = new vcl::SpeedButton(sheet);
  mem->setObjectName(QString("SpeedButtonMem%1").arg(pair));
  auto* undo = new vcl::SpeedButton(sheet);
  undo->setObjectName(QString("SpeedButtonUndo%1").arg(pair));
  // Every sheet's pair reads alike: raised buttons with "M+" / "M-" and their own texts on the
  // face (the scene editor's labels, the other sheets' hints), so a click on a text acts.
  if (pair == 4) {
    mem->setText("M+  Запомнить картинку ");
    undo->setText("M-  Вернуть");
  } else {
    mem->setText("M+  Запомнить Сцену");
    undo->setText("M-  Вернуть прежнюю сцену");
    mem->setToolTip("Запомнить Сцену");
    undo->setToolTip("Вернуть прежнюю сцену");
  }
  for (vcl::SpeedButton* b : {mem, undo}) MakeRaised(b);
  row->addWidget(mem);
  row->addWidget(undo);
  row->addStretch(1);
  Add(mem, undo);
  return row;
}

void RestorePairs::Add(vcl::SpeedButton* remember, vcl::SpeedButton* restore) { pairs_.emplace_back(remember, restore); }

void RestorePairs::Connect(const std::function<void()>& remember, const std::function<void()>& restore) {
  for (const auto& [mem, undo] : pairs_) {
    mem->SetOnClick(remember);
    undo->SetOnClick(restore);
    undo->setEnabled(false);
  }
}

void RestorePairs::EnableRestore(bool on) {
  for (const auto& pair : pairs_) pair.second->setEnabled(on);
}

}  // namespace orvi
