#pragma once

#include <memory>
#include <span>

#include "app/garden.h"
#include "runner/scenario.h"

// The program's start-up and shut-down around a garden, as the window does them: the settings
// at their defaults and the obstacle sprites loaded, then the first show; at the end the garden
// goes first, then the sprites. The random generator is left as it is.
class THeadlessGarden {
public:
    /// Throws what the start-up throws (a broken picture, a missing font).
    THeadlessGarden();
    ~THeadlessGarden();
    THeadlessGarden(const THeadlessGarden&) = delete;
    THeadlessGarden& operator=(const THeadlessGarden&) = delete;

    TGarden& Garden() { return *garden_; }

private:
    std::unique_ptr<TGarden> garden_;
};

/// Runs the commands in order; throws std::runtime_error naming the path of a file that cannot
/// be written, after the commands before it have run.
void RunCommands(TGarden& garden, std::span<const TCommand> commands);

/// Start-up, the commands, shut-down.
void RunScenario(std::span<const TCommand> commands);
