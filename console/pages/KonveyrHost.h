// What the conveyor panel needs of the main window: the loads, the file for a slot, play and
// stop, and the question before the clear.
#pragma once

#include <QString>

namespace orvi {

class KonveyrHost {
 public:
  // A slot's button clicked: in manual mode the slot becomes the only selected one and its show
  // is loaded.
  virtual void PickSlot(int slot) = 0;
  // A right press on a slot's button: a show file is asked for and assigned to the slot.
  virtual void AssignSlot(int slot) = 0;
  // The run step: the next selected show is loaded.
  virtual void LoadNextShow() = 0;
  // The sequencer plays, or stops.
  virtual void Play() = 0;
  virtual void Stop() = 0;
  // A warning with Yes and No; true for Yes.
  virtual bool ConfirmWarning(const QString& question) = 0;

 protected:
  ~KonveyrHost() = default;
};

}  // namespace orvi
