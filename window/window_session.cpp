/*
 * Turns the paths of the command line into a session, or throws a TSessionStartError whose German
 * text names the file at fault. Clashes between outputs and inputs are refused first. Then the
 * state is loaded, the recorder made and the scenario parsed, in that order, because the recorder
 * takes its starting tick from the loaded garden. An empty path skips its step.
 */
#include "window/window_session.h"

#include <utility>

#include "app/scenario.h"
#include "app/state_file.h"
#include "platform/file_identity.h"
#include "window/file_messages.h"

namespace {

std::string Text(const QString& text) {
    return text.toStdString();
}

/// Refuses an output of the command line that is one of its inputs, however it is spelt.
void RefuseOutputOnInput(const std::string& output, const char* outputOption,
                         const std::string& input, const char* inputOption) {
    // An empty path is an option not given, so it clashes with nothing.
    if (!output.empty() && !input.empty() && SameFile(output, input)) {
        throw TSessionStartError(
            std::string(outputOption) + " " + Text(Named(QString::fromStdString(output))) +
            " ist dieselbe Datei wie " + inputOption + " " +
            Text(Named(QString::fromStdString(input))) + " und würde sie überschreiben");
    }
}

} // namespace

TSessionStartError::TSessionStartError(const std::string& message) : std::runtime_error(message) {}

TWindowSession SessionOfArguments(const TWindowArguments& arguments) {
    // These checks stand before the recorder is made, so a clash ends the start before this
    // function sets up any output.
    for (const auto& [input, option] :
         {std::pair{&arguments.LoadPath, "--load"}, std::pair{&arguments.ReplayPath, "--replay"}}) {
        RefuseOutputOnInput(arguments.RecordPath, "--record", *input, option);
        RefuseOutputOnInput(arguments.ScreenshotPath, "--screenshot", *input, option);
    }
    // The two outputs must differ as well; here the recording takes the input's part in the
    // message.
    RefuseOutputOnInput(arguments.ScreenshotPath, "--screenshot", arguments.RecordPath, "--record");
    TWindowSession session;
    if (!arguments.LoadPath.empty()) {
        try {
            session.StartGarden = LoadGarden(arguments.LoadPath);
            // Noted only after the load has succeeded, since a failed one throws on the line
            // before.
            session.Inputs.push_back(arguments.LoadPath);
        } catch (const TStateFileError& error) {
            throw TSessionStartError(
                "der Zustand aus " + Text(Named(QString::fromStdString(arguments.LoadPath))) +
                " wird nicht geladen: " + Text(ProblemDetail(error.what(), arguments.LoadPath)));
        }
    }
    if (!arguments.RecordPath.empty()) {
        // A garden loaded at tick 500 gives the recorder 500 and the state's absolute path; the
        // normal start gives 0 and an empty text.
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
            TRecordedScenario scenario =
                ParseRecordedScenario(ReadScenarioFile(arguments.ReplayPath, true));
            // An unfinished scenario is no refusal: its commands are still replayed, and the
            // notice, with line breaks turned into spaces, tells of it.
            if (scenario.Unfinished) {
                session.Notice = Text(UnfinishedLine(QString::fromStdString(arguments.ReplayPath),
                                                     *scenario.Unfinished)
                                          .replace(QLatin1Char('\n'), QLatin1Char(' ')));
            }
            session.Replay = std::make_unique<TSessionReplay>(std::move(scenario.Commands));
            session.Inputs.push_back(arguments.ReplayPath);
        } catch (const std::runtime_error& error) {
            // The catch takes any runtime_error, so failures in reading and in parsing that derive
            // from it end in this one message.
            throw TSessionStartError("das Szenario " +
                                     Text(Named(QString::fromStdString(arguments.ReplayPath))) +
                                     " wird nicht abgespielt: " +
                                     Text(ProblemDetail(error.what(), arguments.ReplayPath)));
        }
    }
    return session;
}
