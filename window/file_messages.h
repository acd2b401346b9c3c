#pragma once

#include <QString>
#include <string>

// The window's messages about files, in German, built from the core's error messages.

/// What an error message says about the file at Path: the part after the path ("PATH: ..." or
/// "\"PATH\": ..."), or the whole message where the path does not appear; a leading "line N:"
/// becomes "Zeile N:".
QString ProblemDetail(const std::string& message, const std::string& path);

/// The file's name as a message names it: „PATH“.
QString Named(const QString& path);
