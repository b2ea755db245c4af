// The page refresh of the main window on the fader page (27 faders reloaded from the scene) and
// one level-monitor tick, offscreen, with the output tick running; each round includes the paint
// that the change asks for. Runs in a drive C and a simulated interface of its own, answers every
// dialog (the exit's Save dialog with Cancel) and ends by itself.
#include <QApplication>
#include <QEvent>
#include <QThread>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "window/Base.h"
#include "pages/FaderPage.h"
#include "vcl/vcl_dialogs.h"

namespace {

namespace fs = std::filesystem;

TBaseForm* form = nullptr;

// Paints what the round changed, as the window's next update request would.
void Paint() {
  QEvent update(QEvent::UpdateRequest);
  QCoreApplication::sendEvent(form, &update);
}

// A new level for every visible channel each round (every fader moves), or the same levels (the
// refresh finds nothing to change).
void BM_FaderPageRefresh(benchmark::State& state) {
  const bool moving = state.range(0) != 0;
  orvi::ConsoleState& st = form->State();
  int level = 0;
  for (auto _ : state) {
    if (moving) level = (level + 37) & 0xFF;
    for (int c = 1; c <= 27; ++c) orvi::DataWrite(st.ShowMemory(), 0, static_cast<std::uint8_t>(c), level);
    form->ReturnPageControlAll();
    Paint();
  }
}
BENCHMARK(BM_FaderPageRefresh)->ArgName("moving")->Arg(1)->Arg(0);

// The monitor's page part: 27 figures that all change each round, or stay.
void BM_MonitorTick(benchmark::State& state) {
  const bool moving = state.range(0) != 0;
  std::array<std::uint8_t, 513> line{};
  int level = 0;
  auto* faders = form->findChild<orvi::FaderPage*>();
  for (auto _ : state) {
    if (moving) level = (level + 37) & 0xFF;
    for (int c = 1; c <= 27; ++c) line[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((level + c) & 0xFF);
    faders->MonitorTick(line);
    Paint();
  }
}
BENCHMARK(BM_MonitorTick)->ArgName("moving")->Arg(1)->Arg(0);

}  // namespace

int main(int argc, char** argv) {
  std::string pattern = (fs::temp_directory_path() / "refresh_bench.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path work = pattern;
  fs::create_directories(work / "drive_c" / "Dawnex" / "Orvelina");
  fs::create_directories(work / "drive_c" / "Dawnex" / "DOC");
  fs::create_directories(work / "sim");
  std::ofstream(work / "sim" / "devices") << "BENCH001\tUSB DMX\n";
  ::setenv("ORVI_DRIVE_C", (work / "drive_c").c_str(), 1);
  ::setenv("ORVI_D2XX_SIM", (work / "sim").c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

  int rc = 0;
  {
    QApplication app(argc, argv);
    // No box waits for an answer: Yes/No boxes answer No, file dialogs Cancel.
    vcl::ScriptedDialogs dialogs;
    vcl::ScopedDialogs answered(dialogs);
    TBaseForm window;
    window.FormCreate();
    window.show();
    form = &window;
    // Paints happen only once the window is exposed.
    for (int i = 0; i < 200 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i) {
      QApplication::processEvents();
      QThread::msleep(10);
    }
    Paint();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) rc = 2;
    else benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window.close();
  }
  std::error_code ec;
  fs::remove_all(work, ec);
  return rc;
}
