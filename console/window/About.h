// The About window: the console's version, the maker's contact details with a mail link and a
// web link, a picture and the program's icon. The requester creates it, runs exec() and deletes
// it on every request; its caption flashes every 300 ms while it is open.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include "vcl/vcl_timer.h"

class TAboutForm : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutForm(QWidget* owner);

  // Handlers.
  void TimerFleshTimer();
  void BitBtnCloseClick();
  void LabelLoginMouseMove();
  void LabelLoginMouseLeave();
  void LabelLoginClick();
  void LabelHTTPMouseMove();
  void LabelHTTPMouseLeave();
  void LabelHTTPClick();
  void FormMouseMove();

  // Fills the picture box from a JPEG file or resource, stretched to the box; a picture that
  // cannot be read or decoded leaves the box empty.
  void LoadPicture(const QString& source);

  // The link targets: "mailto:" with the maker's e-mail address, and the maker's web site.
  static QString MailTarget();
  static QString WebTarget();

  QLabel* LabelLogin = nullptr;
  QLabel* LabelHTTP = nullptr;
  QLabel* Picture = nullptr;
  QPushButton* BitBtnClose = nullptr;
  vcl::VclTimer TimerFlesh{this};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void LinkMouseMove(QLabel* link);
  void LinkMouseLeave(QLabel* link);
  void LinkClick(QLabel* link, const QString& target);

  // The link clicked last, until the mouse leaves it: it keeps its green text meanwhile.
  QLabel* clickedLink_ = nullptr;
  // A left press on a link label waits for its release.
  bool linkPressed_ = false;
};
