/*
 * Runs a scenario's commands, times the last tick command among them and turns the figures into
 * text. The other commands go through TCommandRunner, while the measured one drives the garden
 * directly, with an observer that splits each tick where the ants have stepped. Allocation and
 * perception counters are read before and after it, and the differences are kept. The render limit
 * comes last, after the runner has finished, so its work enters none of those figures.
 * FormatMeasurement derives the rates and averages from the raw sums.
 */
#include "runner/measure.h"

#include <charconv>
#include <chrono>

#include "platform/float_text.h"
#include "runner/runner.h"

namespace {

using TClock = std::chrono::steady_clock;

/// Rounds of Render and of its baseline for the limit; enough for a stable best time.
constexpr int32_t RenderLimitRounds = 200;

double SecondsBetween(TClock::time_point start, TClock::time_point end) {
    return std::chrono::duration<double>(end - start).count();
}

/// The clock of the world's own tick: the time to the moment every ant has stepped, and from
/// there to the end of the tick, the frame composed if it composes one.
class TTickClock : public TTickObserver {
public:
    // Keeps a reference, so the measurement must outlive the clock.
    explicit TTickClock(TMeasurement& measurement) : measurement_(measurement) {}

    // Must be called right before each tick, since the observer's callbacks mark only the middle
    // and the end.
    void Start() { start_ = TClock::now(); }
    void AntsStepped() override {
        stepped_ = TClock::now();
        measurement_.StepSeconds += SecondsBetween(start_, stepped_);
    }
    void TickEnded() override {
        // Counts from stepped_, so AntsStepped must have come earlier in the same tick. The rest
        // of the tick is counted even when no frame is composed, so the sum need not be zero then.
        measurement_.RenderSeconds += SecondsBetween(stepped_, TClock::now());
    }

private:
    TMeasurement& measurement_;
    TClock::time_point start_;
    TClock::time_point stepped_;
};

void MeasuredTicks(TGarden& garden, int64_t ticks, TFrameUse frames, TMeasurement& measurement) {
    TTickClock clock(measurement);
    for (int64_t tick = 0; tick < ticks; ++tick) {
        clock.Start();
        garden.Tick(frames, &clock);
    }
    // All or nothing, as every tick gets the same frame use: 500 composing ticks give 500,
    // skipping ones 0.
    measurement.FramesComposed = frames == TFrameUse::Compose ? ticks : 0;
}

void AppendLine(std::string& out, const char* name, double value) {
    out += name;
    out += ' ';
    out += GeneralText(value, 6);
    out += '\n';
}

void AppendLine(std::string& out, const char* name, int64_t value) {
    // The longest value, the lowest int64_t, takes 20 characters with its sign. to_chars adds no
    // terminator, so the text is appended up to result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out += name;
    out += ' ';
    out.append(buffer, result.ptr);
    out += '\n';
}

double PerTick(double value, int64_t ticks) {
    return ticks > 0 ? value / static_cast<double>(ticks) : 0.0;
}

} // namespace

TMeasurement RunCommandsMeasured(TGarden& garden, std::span<const TCommand> commands,
                                 TAllocationCounter countAllocations, TFrameUse tickFrames) {
    // The size stands for "none". With Tick 100, another command and Tick 500, the loop ends at
    // index 2, and the first 100 ticks are warm-up. Without a tick command everything goes through
    // the runner and the tick figures stay 0.
    size_t measured = commands.size();
    for (size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].Kind == TCommandKind::Tick) {
            measured = i;
        }
    }
    TMeasurement measurement;
    TCommandRunner runner(garden, tickFrames, commands);
    for (size_t i = 0; i < commands.size(); ++i) {
        if (i != measured) {
            runner.Run(commands[i]);
            continue;
        }
        // A copy, so that the ticks to come cannot change the earlier reading.
        const TPerceptionStats perceivedBefore = garden.World().PerceptionStats();
        const uint64_t allocationsBefore = countAllocations != nullptr ? countAllocations() : 0;
        // Started after both counters are read, so reading them is not timed.
        const TClock::time_point start = TClock::now();
        MeasuredTicks(garden, commands[i].Ticks, tickFrames, measurement);
        measurement.Seconds = SecondsBetween(start, TClock::now());
        measurement.Allocations =
            countAllocations != nullptr ? countAllocations() - allocationsBefore : 0;
        measurement.Ticks = commands[i].Ticks;
        const TPerceptionStats& perceived = garden.World().PerceptionStats();
        measurement.PerceiveCalls = perceived.Calls - perceivedBefore.Calls;
        measurement.PerceiveEntries = perceived.Entries - perceivedBefore.Entries;
    }
    runner.Finish();
    measurement.RenderLimit = MeasureRenderLimit(garden.World().Map(), RenderLimitRounds);
    return measurement;
}

std::string FormatMeasurement(const TMeasurement& measurement) {
    std::string out;
    AppendLine(out, "ticks", measurement.Ticks);
    AppendLine(out, "frames_composed", measurement.FramesComposed);
    AppendLine(out, "seconds", measurement.Seconds);
    AppendLine(out, "ticks_per_second",
               measurement.Seconds > 0.0
                   ? static_cast<double>(measurement.Ticks) / measurement.Seconds
                   : 0.0);
    AppendLine(out, "step_seconds", measurement.StepSeconds);
    AppendLine(out, "render_seconds", measurement.RenderSeconds);
    // 1200 entries in 300 calls give 4 neighbours; no calls give 0 instead of a division by zero.
    AppendLine(out, "neighbours_per_step",
               measurement.PerceiveCalls > 0 ? static_cast<double>(measurement.PerceiveEntries) /
                                                   static_cast<double>(measurement.PerceiveCalls)
                                             : 0.0);
    AppendLine(out, "allocations_per_tick",
               PerTick(static_cast<double>(measurement.Allocations), measurement.Ticks));
    AppendLine(out, "render_limit_ratio", measurement.RenderLimit.Ratio);
    AppendLine(out, "render_frame_seconds", measurement.RenderLimit.RenderSeconds);
    AppendLine(out, "render_baseline_seconds", measurement.RenderLimit.BaselineSeconds);
    return out;
}
