// What the scene commands show lands on the sequencer page and the main menus: the transport's
// state, the clock, the lamp, the scene and tempo bars, and the scene edits' menu items.
#pragma once

#include "pages/SequencerPage.h"
#include "window/MainMenu.h"
#include "window/SceneCommands.h"

namespace orvi {

class SequencerView final : public SceneView {
 public:
  // The page and the menus, once the window has made them; nothing is shown before.
  void Attach(SequencerPage& page, MainMenu& menus) {
    page_ = &page;
    menus_ = &menus;
  }

  void SetPlaying(bool playing) override { page_->SetPlaying(playing); }
  void SetSceneEditingEnabled(bool enabled) override {
    page_->SetSceneEditing(enabled);
    menus_->SetSceneMenuEnabled(enabled);
  }
  void ShowPlayTime(bool playing, const QString& text) override { page_->ShowClock(playing, text); }
  void SetLamp(const QColor& colour) override { page_->SetLamp(colour); }
  int SceneOnBar() const override { return page_->Scene(); }
  void ShowScene(int current, int last) override { page_->ShowScene(current, last); }
  void ShowAddedScene(int last) override { page_->ShowAddedScene(last); }
  int TempoOnBar() const override { return page_->TempoPosition(); }
  void SetTempoOnBar(int position) override { page_->SetTempoPosition(position); }
  void ShowTempo(const QString& label) override { page_->ShowTempo(label); }
  void SetPasteTips(int scene) override { page_->SetPasteTips(scene); }
  void SetPasteEnabled(bool enabled) override { menus_->SetPasteEnabled(enabled); }
  void SetAutoAdd(bool on) override { menus_->SetAutoAdd(on); }

 private:
  SequencerPage* page_ = nullptr;
  MainMenu* menus_ = nullptr;
};

}  // namespace orvi
