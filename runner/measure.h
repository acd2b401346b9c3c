#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "app/garden.h"
#include "app/scenario.h"
#include "runner/render_limit.h"

/// The number of heap allocations made so far; the runner's executable counts them.
using TAllocationCounter = uint64_t (*)();

// What --stats reports: the ticks of the scenario's last tick command (the commands before it
// are its warm-up), split into the ants' steps and the frame, and the frame's limit.
struct TMeasurement {
    int64_t Ticks = 0;
    int64_t FramesComposed = 0; ///< of those ticks, the ones that composed the frame
    double Seconds = 0.0;       ///< wall time of the measured ticks
    double StepSeconds = 0.0;   ///< of that, every ant's step
    double RenderSeconds = 0.0; ///< of that, composing the frame
    uint64_t PerceiveCalls = 0;
    uint64_t PerceiveEntries = 0;
    uint64_t Allocations = 0;
    TRenderLimit RenderLimit;
};

/// Runs the commands as RunCommands does with TickFrames, measuring the last tick command, then
/// the frame's limit on the final state. CountAllocations may be null: no allocations are
/// counted.
TMeasurement RunCommandsMeasured(TGarden& garden, std::span<const TCommand> commands,
                                 TAllocationCounter countAllocations,
                                 TFrameUse tickFrames = TFrameUse::Skip);

/// One "name value" line per figure: ticks, frames_composed, seconds, ticks_per_second,
/// step_seconds, render_seconds, neighbours_per_step, allocations_per_tick, render_limit_ratio,
/// then the two times of the ratio, render_frame_seconds and render_baseline_seconds.
std::string FormatMeasurement(const TMeasurement& measurement);
