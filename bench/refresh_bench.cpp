// The page refresh of the main window on the fader page (27 faders reloaded from the scene),
// offscreen, with the output tick running.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "Base.h"

namespace {

TBaseForm* form = nullptr;

void BM_FaderPageRefresh(benchmark::State& state) {
  orvi::ConsoleState& st = form->State();
  int level = 0;
  for (auto _ : state) {
    // A new scene level each round, so every fader really moves.
    level = (level + 37) & 0xFF;
    for (int c = 1; c <= 27; ++c) orvi::DataWrite(st.ShowMemory(), 0, static_cast<std::uint8_t>(c), level);
    form->ReturnPageControlAll();
  }
}
BENCHMARK(BM_FaderPageRefresh);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TBaseForm window;
  window.FormCreate();
  window.show();
  form = &window;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  window.close();
  return 0;
}
