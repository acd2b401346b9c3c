// Fuzzes the reading of saved states on arbitrary bytes: it must not crash, a bad state must come
// out as its normal TSavedStateError with a one-line "line N: message" that names a line of the
// text (or the one after the last, where the text ends too early), and a state it accepts must
// make a garden that keeps every invariant, also over a few ticks, and that saves as a text
// which reads back to the same garden.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/saved_state.h"
#include "support/invariants.h"
#include "world/sprites.h"

namespace {

constexpr int TicksAfterLoading = 3;

std::shared_ptr<const TSpriteSet> Sprites;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "state_fuzz: %s\n", what.c_str());
    std::abort();
}

void Require(bool holds, const std::string& what) {
    if (!holds) {
        Fail(what);
    }
}

/// The lines of the text as the reader counts them: every piece ended by a line feed, a
/// carriage return and a line feed, or a carriage return alone, and a last one without.
int64_t LineCount(std::string_view text) {
    int64_t breaks = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        breaks += text[i] == '\n' || (text[i] == '\r' && !crlf) ? 1 : 0;
    }
    const char last = text.empty() ? '\n' : text.back();
    return breaks + (last != '\n' && last != '\r' ? 1 : 0);
}

void CheckError(const TSavedStateError& error, int64_t lines) {
    const std::string message = error.what();
    const std::string prefix = "line " + std::to_string(error.Line) + ": ";
    Require(error.Line >= 1 && error.Line <= lines + 1, "the error names no line of the text");
    Require(message.rfind(prefix, 0) == 0, "the message does not start with \"line N: \"");
    Require(message.size() > prefix.size(), "the message says nothing after the line");
    Require(message.find('\n') == std::string::npos, "the message has more than one line");
}

void CheckInvariantsOf(const TGarden& garden, const char* when) {
    const std::vector<std::string> broken = CheckInvariants(garden.World());
    if (!broken.empty()) {
        Fail(std::string(when) + ": " + broken.front());
    }
}

void CheckGarden(TGarden& garden) {
    CheckInvariantsOf(garden, "after the load");
    const std::string saved = FormatSavedState(garden);
    try {
        const TGarden again =
            RestoreGarden(ParseSavedState(saved), TWorldStart{.Sprites = Sprites});
        Require(FormatSavedState(again) == saved, "a loaded garden saves as another text");
    } catch (const TSavedStateError& error) {
        Fail(std::string("the save of a loaded garden is refused: ") + error.what());
    }
    for (int tick = 0; tick < TicksAfterLoading; ++tick) {
        garden.Tick();
        CheckInvariantsOf(garden, "after a tick");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Sprites = TSpriteSet::Load();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Anything but a TSavedStateError escapes and is a finding.
    try {
        TGarden garden = RestoreGarden(ParseSavedState(text), TWorldStart{.Sprites = Sprites});
        CheckGarden(garden);
    } catch (const TSavedStateError& error) {
        CheckError(error, LineCount(text));
    }
    return 0;
}
