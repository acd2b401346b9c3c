#pragma once

#include <QString>
#include <string>

#include "app/scenario.h"

// The window's messages about files, in German, built from the core's error messages.

/// What an error message says about the file at Path, in German: the part after the path
/// ("PATH: ..." or "\"PATH\": ..."), or the whole message where the path does not appear; a
/// leading "line N:" becomes "Zeile N:".
QString ProblemDetail(const std::string& message, const std::string& path);

/// The file's name as a message names it: „PATH“.
QString Named(const QString& path);

/// That the scenario at Path ends in an unfinished line, which its replay leaves out.
QString UnfinishedLine(const QString& path, const TScenarioError& error);
