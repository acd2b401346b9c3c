#pragma once

#include <span>

#include "app/garden.h"
#include "runner/scenario.h"

/// Runs the commands in order on a started garden; throws std::runtime_error naming the path of
/// a file that cannot be written, after the commands before it have run, and "line N: out of
/// memory while running 'COMMAND'" when memory runs out.
void RunCommands(TGarden& garden, std::span<const TCommand> commands);

/// Start-up as the window's first show (the random generator at Seed), then the commands.
void RunScenario(std::span<const TCommand> commands, uint32_t seed = 0);
