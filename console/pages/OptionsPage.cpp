#include "pages/OptionsPage.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "vcl/vcl_label.h"

namespace orvi {

OptionsPage::OptionsPage(QWidget* parent) : QWidget(parent) {
  setObjectName("TabSheetOptions");
  auto* layout = new QVBoxLayout(this);
  auto* usb = new QGroupBox("Состояние шины USB ", this);
  usb->setObjectName("GroupBoxUSB");
  auto* g = new QVBoxLayout(usb);
  // The device and disk figures, selectable so they can be copied.
  auto label = [usb, g](const char* name) {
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
}

void OptionsPage::ShowDeviceTexts(const UsbLink::DeviceTexts& texts) {
  LabelKolvoUSB->setText(QString::fromStdString(texts.UsbCountText));
  LabelTipFtdi->setText(QString::fromStdString(texts.UsbDescText));
  LabelUSBnomber->setText(QString::fromStdString(texts.UsbSerialText));
}

void OptionsPage::ShowDiskSpace(std::int64_t freeBytes, std::int64_t totalBytes) {
  LabelDiskFree->setText("Свободно на диске" + QString::number(freeBytes / 1000000) + " Mb");
  LabelDiskSize->setText("Размер диска  " + QString::number(totalBytes / 1000000) + " Mb");
}

}  // namespace orvi
