/*
 * Builds the static pictures page: sixteen check boxes in a four-by-four grid, each writing its
 * state to PictureOn at its index, and a keyboard switch tied both ways to the KeyPreview control.
 * SetPicture lets code switch a picture.
 */
#include "pages/StaticPicturesPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "vcl/vcl_guard.h"

namespace orvi {

StaticPicturesPage::StaticPicturesPage(ConsoleState& state, QWidget* parent) : QWidget(parent), st_(state) {
  setObjectName("TabSheetStatic");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(" Статические картинки ", this);
  group->setObjectName("GroupBoxStatic");
  auto* grid = new QGridLayout(group);
  grid->setVerticalSpacing(0);
  const char* captions[] = {"1", "2", "3", "4", "5", "6", "7", "8", "==", "Z", "X", "C", "V", "B", "N", "M"};
  for (int k = 0; k < 16; ++k) {
    auto* box = new QCheckBox(captions[k], group);
    box->setObjectName(PictureBoxNames[static_cast<std::size_t>(k)]);
    // The row is k % 4 and the column is k / 4, e.g. k 9 ("Z") goes to row 1, column 2.
    grid->addWidget(box, k % 4, k / 4);  // four columns of four
    Pictures[static_cast<std::size_t>(k)] = box;
  }
  layout->addWidget(group);
  CheckBoxFlashOn = new QCheckBox("Включить клавиатуру", this);
  CheckBoxFlashOn->setObjectName("CheckBoxFlashOn");
  CheckBoxFlashOn->setChecked(true);
  layout->addWidget(CheckBoxFlashOn);
  layout->addStretch(1);
  vcl::OnSignal(CheckBoxFlashOn, &QCheckBox::toggled, this, [this](bool on) { st_.Controls.KeyPreview.Set(on); });
  // setChecked with an unchanged value emits no toggled, so the round trip with the handler above
  // ends here.
  st_.Controls.KeyPreview.Subscribe([this](bool on) { CheckBoxFlashOn->setChecked(on); });
  for (std::size_t k = 0; k < Pictures.size(); ++k)
    vcl::OnSignal(Pictures[k], &QCheckBox::toggled, this, [this, k](bool on) { st_.Controls.PictureOn[k] = on; });
}

void StaticPicturesPage::SetPicture(int k, bool on) {
  const auto i = static_cast<std::size_t>(k);
  // The state is written before the box, so the box's toggled handler writes the same value again,
  // or does nothing when the value is unchanged.
  st_.Controls.PictureOn[i] = on;
  Pictures[i]->setChecked(on);
}

}  // namespace orvi
