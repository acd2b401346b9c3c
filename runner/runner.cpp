#include "runner/runner.h"

#include <new>
#include <stdexcept>
#include <string>

#include "platform/pictures.h"
#include "runner/state_dump.h"

namespace {

void RunCommand(TGarden& garden, const TCommand& command) {
    switch (command.Kind) {
    case TCommandKind::Tick:
        for (int64_t i = 0; i < command.Ticks; ++i) {
            garden.Tick();
        }
        break;
    case TCommandKind::Press:
        garden.MouseDown(command.X, command.Y, command.Tool);
        break;
    case TCommandKind::Apply: {
        std::string edit1 = command.Texts[0];
        garden.ApplySettings(edit1, command.Texts[1], command.Texts[2]);
        break;
    }
    case TCommandKind::Dump:
        WriteFile(command.Path, FormatState(garden.World()));
        break;
    case TCommandKind::Snapshot:
        // Composed from the state as it is now, so that it matches a dump at the same point
        // and exists before the first tick.
        garden.World().Map().Render();
        WritePng(command.Path, garden.World().Map().Frame().Bitmap());
        break;
    case TCommandKind::Mask:
        WriteFile(command.Path, FormatMask(garden.World().StartMask()));
        break;
    }
}

} // namespace

void RunCommands(TGarden& garden, std::span<const TCommand> commands) {
    for (const TCommand& command : commands) {
        try {
            RunCommand(garden, command);
        } catch (const std::bad_alloc&) {
            throw std::runtime_error("line " + std::to_string(command.Line) +
                                     ": out of memory while running '" +
                                     std::string(CommandName(command.Kind)) + "'");
        }
    }
}

void RunScenario(std::span<const TCommand> commands, uint32_t seed) {
    TGarden garden;
    garden.FormShow(TWorldStart{.Seed = seed});
    RunCommands(garden, commands);
}
