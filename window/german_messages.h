#pragma once

#include <QString>
#include <string>
#include <string_view>

// The core's messages (the readers of saved states and scenarios, the writers of files, the
// system's reasons) in German, for the window, which speaks German only. A message is matched
// against the core's phrasings, its blanks filled with the parts it names; a part that is a
// phrase of the core ("the ant's x") is put into German too, a text quoted from a file stays as
// it is.

/// The message in German; one the window does not know stays as it is.
QString InGerman(std::string_view message);
/// The reason of a system error number in German ("kein Platz mehr auf dem Gerät"), or the
/// system's own text for one that the window's messages do not expect.
std::string GermanReason(int error);
/// Whether the message is one the window knows how to put into German.
bool KnowsInGerman(std::string_view message);
