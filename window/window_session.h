#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/garden.h"
#include "app/session_film.h"
#include "app/session_recorder.h"
#include "app/session_replay.h"
#include "window/command_line.h"
#include "window/film_folder.h"

// What the window keeps of a session besides its garden: the garden to begin with instead of
// the normal start, the recording, the replay and the film that run. A recording and a replay
// never run at the same time.
struct TWindowSession {
    std::optional<TGarden> StartGarden; ///< for the first showing, from --load
    std::unique_ptr<TSessionRecorder> Recorder;
    std::unique_ptr<TSessionReplay> Replay;
    std::unique_ptr<TFilmFolder> FilmDirectory; ///< where the film grows until it is saved
    std::unique_ptr<TSessionFilm> Film;         ///< destroyed before its directory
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

/// Whether the file at Path is one the session has read.
bool IsInputOf(const TWindowSession& session, const std::string& path);

/// The absolute form of Path, as a recording names its files.
std::string AbsolutePath(const std::string& path);
