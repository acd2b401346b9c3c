// Writing a film of the colony at work, as the film command will: 600 frames of 640 x 479, one
// every 5 ticks of 2000 ants with food, nests and stones (the scenery of foraging-2000), from
// the first tick on, through giflib and through the plain GIF encoder of the browser edition.
// Only the writer is timed; the ticks between the frames are not.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/mouse_tools.h"
#include "bench_garden.h"
#include "platform/film_palette.h"
#include "platform/gif_encoder.h"
#include "platform/gif_writer.h"
#include "platform/giflib_stream.h"

namespace {

constexpr int FilmFrames = 600;
constexpr int TicksPerFrame = 5;

void PlaceForagingScenery(TGarden& garden) {
    garden.Press(240, 200, TTool::Food);
    garden.Press(400, 210, TTool::Food);
    garden.Press(330, 290, TTool::Food);
    garden.Press(180, 260, TTool::Nest);
    garden.Press(470, 260, TTool::Nest);
    garden.Press(300, 160, TTool::Nest);
    garden.Press(270, 240, TTool::Obstacle);
    garden.Press(360, 240, TTool::Obstacle);
}

void BM_GifFilm(benchmark::State& state, TGifStreamOpener open) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "wusel-bench-film.gif").string();
    const TGifPalette palette = MakeFilmPalette(); // chosen once, before the first film
    double bytes = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto started = StartGarden(2000, 0);
        TGarden& garden = *started;
        PlaceForagingScenery(garden);
        garden.Tick();
        state.ResumeTiming();
        TGifWriter writer(path, 640, 479, 2 * TicksPerFrame, palette, open);
        for (int frame = 0; frame < FilmFrames; ++frame) {
            if (frame > 0) {
                state.PauseTiming();
                for (int tick = 0; tick < TicksPerFrame; ++tick) {
                    garden.Tick();
                }
                state.ResumeTiming();
            }
            writer.AddFrame(garden.World().Map().Frame().Bitmap());
        }
        writer.Finish();
        state.PauseTiming();
        bytes = static_cast<double>(std::filesystem::file_size(path));
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
    state.counters["frames_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * FilmFrames, benchmark::Counter::kIsRate);
    state.counters["film_megabytes"] = bytes / 1e6;
}

BENCHMARK_CAPTURE(BM_GifFilm, giflib, OpenGiflibStream)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_GifFilm, plain_encoder, OpenGifEncoder)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
