// The scene-list commands on their own, with a host that notes what it is asked: while playing
// none of them touches the show or asks anything of the window; stopped, each edit takes the undo
// copy of the show as it was before the edit, and the window shows the result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/UsbLink.h"
#include "show/ConsoleState.h"
#include "vcl/vcl_timer.h"
#include "window/SceneCommands.h"

using namespace orvi;

namespace {

struct NotingHost : SceneHost, SceneView {
  explicit NotingHost(const ConsoleState& state) : st(state) {}
  const ConsoleState& st;
  std::vector<std::string> calls;
  ShowImage undoCopy{};  // the show when the undo copy was taken

  void Status(const QString&) override { calls.push_back("status"); }
  void ShowClockStatus(const QString&) override { calls.push_back("clock status"); }
  void ShowCaptionPrefix() override { calls.push_back("caption"); }
  void KeepUndoCopy() override {
    calls.push_back("undo");
    undoCopy = st.ShowMemory();
  }
  void Refresh() override { calls.push_back("refresh"); }
  void KonveyrJob() override { calls.push_back("conveyor"); }
  QColor WindowColour() const override { return {}; }
  void SetPlaying(bool) override { calls.push_back("playing"); }
  void SetSceneEditingEnabled(bool) override { calls.push_back("scene editing"); }
  void ShowPlayTime(bool, const QString&) override { calls.push_back("play time"); }
  void SetLamp(const QColor&) override { calls.push_back("lamp"); }
  int SceneOnBar() const override { return 0; }
  void ShowScene(int, int) override { calls.push_back("scene bar"); }
  void ShowAddedScene(int) override { calls.push_back("added scene"); }
  int TempoOnBar() const override { return 0; }
  void SetTempoOnBar(int) override { calls.push_back("tempo bar"); }
  void ShowTempo(const QString&) override { calls.push_back("tempo"); }
  void SetPasteTips(int) override { calls.push_back("paste tips"); }
  void SetPasteEnabled(bool) override { calls.push_back("paste on"); }
  void SetAutoAdd(bool) override { calls.push_back("auto-add"); }
};

using Calls = std::vector<std::string>;

struct ListCase {
  const char* name;
  void (SceneCommands::*command)();
  Calls stopped;  // what the window is asked, in order, when stopped
};

}  // namespace

TEST(SceneCommandsTest, ListEditsAreRefusedWhilePlayingAndTakeTheUndoCopyFirstWhenStopped) {
  const Calls edit{"undo", "refresh"};
  const ListCase cases[] = {
      {"copy previous", &SceneCommands::CopyPrevious, edit},
      {"clear", &SceneCommands::Clear, edit},
      {"insert", &SceneCommands::Insert, edit},
      {"delete", &SceneCommands::Delete, {"undo", "refresh", "refresh"}},
      {"paste", &SceneCommands::Paste, edit},
      {"insert and paste", &SceneCommands::InsertPaste, edit},
      {"copy to buffer", &SceneCommands::CopyToBuffer, {"paste tips", "paste on", "status", "refresh"}},
  };
  for (const ListCase& c : cases) {
    for (const bool playing : {true, false}) {
      ConsoleState state;
      state.Cell(HdrLastScenePos) = 2;
      state.Cell(HdrCurScenePos) = 1;
      state.data.PasteScene[1] = 9;
      state.data.PlayMode = playing;
      const ShowImage before = state.ShowMemory();
      const auto pasteBefore = state.data.PasteScene;
      NotingHost host(state);
      UsbLink link;
      vcl::VclTimer stepTimer, lampTimer;
      SceneCommands commands(nullptr, state, link, host, host, stepTimer, lampTimer);
      (commands.*c.command)();
      if (playing) {
        EXPECT_EQ(host.calls, Calls{}) << c.name;
        EXPECT_EQ(state.ShowMemory(), before) << c.name;
        EXPECT_EQ(state.data.PasteScene, pasteBefore) << c.name;
      } else {
        EXPECT_EQ(host.calls, c.stopped) << c.name;
        if (c.stopped.front() == "undo") {
          EXPECT_EQ(host.undoCopy, before) << c.name;
        }
      }
    }
  }
}
