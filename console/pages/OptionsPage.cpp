/*
 * Builds the options page: the USB and disk labels, the DEMO switch, the OLA group and the
 * window-colour group. The DEMO and auto-colour boxes write their ConsoleState fields on every
 * change. The OLA box and universe spin instead report through the handler set by SetOnOlaChange,
 * passing the universe or 0 for off. ShowOla sets both controls with showingOla_ raised, so values
 * shown from the settings reach no handler. The other Show methods only set label texts.
 */
#include "pages/OptionsPage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "pages/ColorEditPage.h"
#include "vcl/vcl_guard.h"
#include "vcl/vcl_label.h"
#include "vcl/vcl_spinedit.h"

namespace orvi {

OptionsPage::OptionsPage(ConsoleState& state, QWidget* parent) : QWidget(parent) {
  setObjectName("TabSheetOptions");
  auto* layout = new QVBoxLayout(this);
  auto* usb = new QGroupBox("Состояние шины USB ", this);
  usb->setObjectName("GroupBoxUSB");
  auto* g = new QVBoxLayout(usb);
  // The device and disk figures, selectable so they can be copied.
  auto label = [usb, g](const char* name) {
    // Created with empty text; ShowDeviceTexts and ShowDiskSpace fill the labels later.
    QLabel* l = vcl::MakeLabel(usb, name, {});
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    g->addWidget(l);
    return l;
  };
  LabelKolvoUSB = label("LabelKolvoUSB");
  LabelTipFtdi = label("LabelTipFtdi");
  LabelUSBnomber = label("LabelUSBnomber");
  g->addSpacing(8);
  LabelDiskSize = label("LabelDiskSize");
  LabelDiskFree = label("LabelDiskFree");
  g->addSpacing(8);
  CheckBoxNoUSBconnect = new QCheckBox("Работа в DEMO режиме", usb);
  CheckBoxNoUSBconnect->setObjectName("CheckBoxNoUSBconnect");
  g->addWidget(CheckBoxNoUSBconnect);
  layout->addWidget(usb);
  // The OLA output: on or off, the universe, and whether olad is reached.
  GroupBoxOla = new QGroupBox("Сеть (OLA)", this);
  GroupBoxOla->setObjectName("GroupBoxOla");
  auto* o = new QVBoxLayout(GroupBoxOla);
  auto* row = new QHBoxLayout;
  CheckBoxOla = new QCheckBox("Передавать в OLA", GroupBoxOla);
  CheckBoxOla->setObjectName("CheckBoxOla");
  row->addWidget(CheckBoxOla);
  row->addWidget(vcl::MakeLabel(GroupBoxOla, "LabelOlaUniverse", "вселенная"));
  SpinEditOlaUniverse = new vcl::SpinEdit(GroupBoxOla);
  SpinEditOlaUniverse->setObjectName("SpinEditOlaUniverse");
  // The universe starts at 1, because the handler uses 0 to mean off.
  SpinEditOlaUniverse->SetRange(1, 65535);
  SpinEditOlaUniverse->SetValue(1);
  SpinEditOlaUniverse->setMinimumWidth(80);  // room for 65535
  row->addWidget(SpinEditOlaUniverse);
  row->addStretch(1);
  o->addLayout(row);
  LabelOlaStatus = vcl::MakeLabel(GroupBoxOla, "LabelOlaStatus", "OLA: выключено");
  o->addWidget(LabelOlaStatus);
  layout->addWidget(GroupBoxOla);
  // colour and GroupBoxColor name the same box.
  auto* colour = GroupBoxColor = new QGroupBox("Цвет формы", this);
  colour->setObjectName("GroupBoxColor");
  auto* c = new QVBoxLayout(colour);
  CheckBoxColorAvto = new QCheckBox("Менять цвет автоматически", colour);
  CheckBoxColorAvto->setObjectName("CheckBoxColorAvto");
  c->addWidget(CheckBoxColorAvto);
  LabelKeySp = new vcl::Label("Клавиатура ?", colour);
  LabelKeySp->setObjectName("LabelKeySp");
  c->addWidget(LabelKeySp);
  layout->addWidget(colour);
  layout->addStretch(1);
  // Created on the colour group with the console state, and kept for WindowColour().
  windowColour_ = new WindowColorGroup(state, GroupBoxColor);
  // Each box writes its state on every change, by the operator or by code.
  vcl::OnSignal(CheckBoxNoUSBconnect, &QCheckBox::toggled, this, [st = &state](bool on) { st->Controls.Demo = on; });
  vcl::OnSignal(CheckBoxColorAvto, &QCheckBox::toggled, this, [st = &state](bool on) { st->Controls.ColorAuto = on; });
  vcl::OnSignal(CheckBoxOla, &QCheckBox::toggled, this, [this] { OlaControlsChanged(); });
  // Spin changes take the same path as the box, so editing the universe while the box is off still
  // calls the handler with 0.
  SpinEditOlaUniverse->SetOnChange([this] { OlaControlsChanged(); });
}

void OptionsPage::ShowOla(bool on, int universe) {
  // The flag covers both setters, because each of them can fire OlaControlsChanged.
  showingOla_ = true;
  // A universe below 1 leaves the spin as it was; 0, for example, keeps the previous universe.
  if (universe >= 1) SpinEditOlaUniverse->SetValue(universe);
  CheckBoxOla->setChecked(on);
  showingOla_ = false;
}

void OptionsPage::OlaControlsChanged() {
  // Nothing is reported while ShowOla is running or before a handler is set.
  if (showingOla_ || !onOlaChange_) return;
  // With the box on and the spin at 7, the handler gets 7; with the box off, it gets 0. The cast
  // is exact because the spin's range ends at 65535.
  onOlaChange_(CheckBoxOla->isChecked() ? static_cast<std::uint16_t>(SpinEditOlaUniverse->Value()) : 0);
}

void OptionsPage::ShowOlaStatus(const QString& text) { LabelOlaStatus->setText(text); }

void OptionsPage::ShowKeyCode(int code) { LabelKeySp->setText("NomberKey is " + QString::number(code)); }

void OptionsPage::ShowDeviceTexts(const UsbLink::DeviceTexts& texts) {
  LabelKolvoUSB->setText(QString::fromStdString(texts.UsbCountText));
  LabelTipFtdi->setText(QString::fromStdString(texts.UsbDescText));
  LabelUSBnomber->setText(QString::fromStdString(texts.UsbSerialText));
}

void OptionsPage::ShowDiskSpace(std::int64_t freeBytes, std::int64_t totalBytes) {
  // Integer division by 1000000 drops fractions, so 2500000000 free bytes shows as 2500 Mb.
  LabelDiskFree->setText("Свободно на диске" + QString::number(freeBytes / 1000000) + " Mb");
  LabelDiskSize->setText("Размер диска  " + QString::number(totalBytes / 1000000) + " Mb");
}

}  // namespace orvi
