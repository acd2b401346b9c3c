#include "window/window_session.h"

#include <filesystem>
#include <system_error>

#include "app/scenario.h"
#include "app/state_file.h"
#include "window/file_messages.h"

namespace {

std::string Text(const QString& text) {
    return text.toStdString();
}

} // namespace

TSessionStartError::TSessionStartError(const std::string& message) : std::runtime_error(message) {}

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

TWindowSession SessionOfArguments(const TWindowArguments& arguments) {
    TWindowSession session;
    if (!arguments.LoadPath.empty()) {
        try {
            session.StartGarden = LoadGarden(arguments.LoadPath);
        } catch (const TStateFileError& error) {
            throw TSessionStartError(
                "der Zustand aus " + Text(Named(QString::fromStdString(arguments.LoadPath))) +
                " wird nicht geladen: " + Text(ProblemDetail(error.what(), arguments.LoadPath)));
        }
    }
    if (!arguments.RecordPath.empty()) {
        const uint64_t tick = session.StartGarden ? session.StartGarden->World().TickCount() : 0;
        const std::string start =
            session.StartGarden ? AbsolutePath(arguments.LoadPath) : std::string();
        try {
            session.Recorder =
                std::make_unique<TSessionRecorder>(arguments.RecordPath, tick, start);
        } catch (const TSessionRecordingError& error) {
            throw TSessionStartError("die Aufnahme " +
                                     Text(Named(QString::fromStdString(arguments.RecordPath))) +
                                     " lässt sich nicht schreiben: " +
                                     Text(ProblemDetail(error.what(), arguments.RecordPath)));
        }
    }
    if (!arguments.ReplayPath.empty()) {
        try {
            session.Replay = std::make_unique<TSessionReplay>(
                ParseScenario(ReadScenarioFile(arguments.ReplayPath)));
        } catch (const std::runtime_error& error) {
            throw TSessionStartError("das Szenario " +
                                     Text(Named(QString::fromStdString(arguments.ReplayPath))) +
                                     " wird nicht abgespielt: " +
                                     Text(ProblemDetail(error.what(), arguments.ReplayPath)));
        }
    }
    return session;
}
