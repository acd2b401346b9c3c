#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/garden.h"
#include "app/session_recorder.h"
#include "app/session_replay.h"
#include "window/command_line.h"

// What the command line begins a session of the window with: the garden to begin with instead
// of the normal start, the recording and the replay. A recording and a replay never run at the
// same time.
struct TWindowSession {
    std::optional<TGarden> StartGarden; ///< for the first showing, from --load
    std::unique_ptr<TSessionRecorder> Recorder;
    std::unique_ptr<TSessionReplay> Replay;
    std::string Notice;              ///< what the start has to say without refusing, in German
    std::vector<std::string> Inputs; ///< the states and scenarios the session has read
};

// A file of --load, --record or --replay that cannot be read or written, or is refused; what()
// is one line in German.
class TSessionStartError : public std::runtime_error {
public:
    explicit TSessionStartError(const std::string& message);
};

/// The session that the arguments begin: the garden loaded from --load, the recording of
/// --record (from the loaded state or the normal start), the scenario of --replay parsed.
/// Needs no Qt. Throws TSessionStartError.
TWindowSession SessionOfArguments(const TWindowArguments& arguments);
