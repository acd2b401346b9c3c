#include "runner/sweep_outputs.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "platform/file_identity.h"

namespace {

// Who uses a file: the command line (run 0) or a run's command.
struct TUse {
    int64_t Run = 0;
    int64_t Line = 0;
    std::string Path;
    std::string What; ///< for the command line: "the sweep file", "the table of --out", ...
};

std::string Described(const TUse& use, const std::string& verb) {
    if (use.Run == 0) {
        return use.What + " '" + use.Path.substr(0, 80) + "'";
    }
    return "the file '" + use.Path.substr(0, 80) + "' that run " + std::to_string(use.Run) + " " +
           verb + " (line " + std::to_string(use.Line) + ")";
}

std::string Clash(const TUse& output, const TUse& other, const std::string& verb) {
    return Described(output, "writes") + " is also " + Described(other, verb) + "; nothing has run";
}

class TFileUses {
public:
    /// Notes an input; several users may read one file.
    void Read(const TUse& use) {
        const std::string key = keys_.Of(use.Path);
        const auto [known, added] = inputs_.try_emplace(key, TInput{use, std::nullopt});
        if (!added && known->second.First.Run != use.Run && !known->second.Other) {
            known->second.Other = use;
        }
    }

    /// Notes an output; returns the clash with an input of another user or an output of
    /// another user, empty when there is none. One run may write its own file twice and read
    /// what it wrote.
    std::string Write(const TUse& use) {
        const std::string key = keys_.Of(use.Path);
        if (const auto input = inputs_.find(key); input != inputs_.end()) {
            const TInput& readers = input->second;
            const TUse* other = readers.First.Run != use.Run || use.Run == 0 ? &readers.First
                                : readers.Other                              ? &*readers.Other
                                                                             : nullptr;
            if (other != nullptr) {
                return Clash(use, *other, "loads");
            }
        }
        const auto [known, added] = outputs_.try_emplace(key, use);
        if (!added && known->second.Run != use.Run) {
            return Clash(use, known->second, "writes");
        }
        return {};
    }

private:
    struct TInput {
        TUse First;
        std::optional<TUse> Other; ///< a reader other than First's
    };

    TFileKeys keys_;
    std::unordered_map<std::string, TInput> inputs_;
    std::unordered_map<std::string, TUse> outputs_;
};

} // namespace

std::string OutputClash(const THeadlessArguments& arguments, const TSweep* sweep) {
    TFileUses uses;
    if (sweep != nullptr && arguments.SweepPath != "-") {
        uses.Read({.Path = arguments.SweepPath, .What = "the sweep file"});
    }
    for (const std::string& table : arguments.TablePaths) {
        uses.Read({.Path = table, .What = "a table to merge"});
    }
    if (sweep != nullptr) {
        for (int64_t number = 1; number <= sweep->RunCount(); ++number) {
            const TSweepRun run = sweep->Run(number);
            for (const TCommand& command : sweep->Commands()) {
                if (command.Kind == TCommandKind::Load) {
                    uses.Read({number, command.Line, FillSweepPath(command.Path, run), ""});
                }
            }
        }
    }
    if (!arguments.OutPath.empty()) {
        if (std::string clash =
                uses.Write({.Path = arguments.OutPath, .What = "the table's file (--out)"});
            !clash.empty()) {
            return clash;
        }
    }
    if (sweep == nullptr) {
        return {};
    }
    for (int64_t number = 1; number <= sweep->RunCount(); ++number) {
        const TSweepRun run = sweep->Run(number);
        for (const TCommand& command : sweep->Commands()) {
            if (!WritesFile(command.Kind)) {
                continue;
            }
            if (std::string clash =
                    uses.Write({number, command.Line, FillSweepPath(command.Path, run), ""});
                !clash.empty()) {
                return clash;
            }
        }
    }
    return {};
}
