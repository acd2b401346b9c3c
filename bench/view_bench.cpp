// The views' pictures of a foraging colony of 2000 ants, composed as the window composes them
// once per refresh of the screen: the knowledge view, and the conversations view taking in the
// exchanges of the last ticks; and a tick that records its exchanges beside one that does not.

#include <benchmark/benchmark.h>

#include <memory>
#include <tuple>

#include "app/conversations.h"
#include "app/garden.h"
#include "app/view_picture.h"

namespace {

/// 2000 ants with food and nests near the start word, some ticks under way, recording into Talk.
std::unique_ptr<TGarden> ForagingGarden(TConversations* talk) {
    auto garden = std::make_unique<TGarden>();
    garden->Start();
    for (const auto& [x, y, tool] :
         {std::tuple{240, 200, TTool::Food}, std::tuple{400, 210, TTool::Food},
          std::tuple{330, 290, TTool::Food}, std::tuple{180, 260, TTool::Nest},
          std::tuple{470, 260, TTool::Nest}, std::tuple{300, 160, TTool::Nest}}) {
        garden->Press(x, y, tool);
    }
    garden->World().SetExchangeObserver(talk);
    for (int i = 0; i < 1500; ++i) {
        garden->Tick(TFrameUse::Skip);
    }
    garden->ComposeFrame();
    return garden;
}

void BM_ViewPicture(benchmark::State& state) {
    TConversations talk;
    const auto garden = ForagingGarden(&talk);
    const auto view = static_cast<TView>(state.range(0));
    TViewPicture picture;
    picture.Compose(garden->World(), view, &talk);
    for (auto _ : state) {
        // Ten ticks between two refreshes of the screen, as the window runs 600 a second.
        state.PauseTiming();
        for (int i = 0; i < 10; ++i) {
            garden->Tick(TFrameUse::Skip);
        }
        garden->ComposeFrame();
        state.ResumeTiming();
        picture.Compose(garden->World(), view, &talk);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_ViewPicture)
    ->ArgName("view")
    ->Arg(static_cast<int>(TView::Knowledge))
    ->Arg(static_cast<int>(TView::Conversations))
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

void BM_TickRecordingExchanges(benchmark::State& state) {
    TConversations talk;
    const auto garden = ForagingGarden(state.range(0) != 0 ? &talk : nullptr);
    for (auto _ : state) {
        garden->Tick(TFrameUse::Skip);
    }
}

BENCHMARK(BM_TickRecordingExchanges)
    ->ArgName("recording")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);

} // namespace
