// Speed buttons: the click handler runs on a user click only (never when code puts a button
// down), and grouped buttons stay down like radio buttons, or, with AllowAllUp, may all be up.
#pragma once

#include <QObject>
#include <QPointer>
#include <QToolButton>
#include <functional>
#include <vector>

namespace vcl {

class SpeedButtonGroup;

class SpeedButton : public QToolButton {
  Q_OBJECT

 public:
  // A flat button that never takes the keyboard focus (so Space keeps working as a key of the
  // window's keyboard map). Outside a group it is a plain push button with no down state.
  explicit SpeedButton(QWidget* parent = nullptr);

  // Runs, inside the error guard, after a user click has set the down state.
  void SetOnClick(std::function<void()> handler) { onClick_ = std::move(handler); }
  // Runs on a double click while the button is down (after the first click's handler).
  void SetOnDoubleClick(std::function<void()> handler) { onDoubleClick_ = std::move(handler); }
  // Runs when any mouse button goes down on the button, before a left press starts a click; a
  // right press clicks nothing and changes no down state.
  void SetOnMouseDown(std::function<void(Qt::MouseButton)> handler) {
    onMouseDown_ = std::move(handler);
  }

  bool Down() const { return isChecked(); }
  // From code: runs no handler. Putting a grouped button down puts the others of its group up;
  // putting the down button of a group without AllowAllUp up changes nothing.
  void SetDown(bool down);

  SpeedButtonGroup* Group() const { return group_; }

 protected:
  void nextCheckState() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  friend class SpeedButtonGroup;
  QPointer<SpeedButtonGroup> group_;
  std::function<void()> onClick_;
  std::function<void()> onDoubleClick_;
  std::function<void(Qt::MouseButton)> onMouseDown_;
};

class SpeedButtonGroup : public QObject {
  Q_OBJECT

 public:
  explicit SpeedButtonGroup(QObject* parent = nullptr, bool allowAllUp = false);

  // A button alone in its own AllowAllUp group: a toggle that is up or down by itself.
  static SpeedButtonGroup* MakeToggle(SpeedButton* button);

  void Add(SpeedButton* button);
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool allow) { allowAllUp_ = allow; }
  // The button that is down, or nullptr.
  SpeedButton* DownButton() const;

 private:
  friend class SpeedButton;
  void RaiseOthers(SpeedButton* down);

  std::vector<QPointer<SpeedButton>> buttons_;
  bool allowAllUp_;
};

}  // namespace vcl
