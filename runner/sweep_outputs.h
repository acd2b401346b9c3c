#pragma once

#include <string>

#include "runner/sweep_file.h"
#include "runner/usage.h"

// The files of a sweep's or a merge's command line, checked before anything runs: no output
// may be one of the inputs (the sweep file, the tables to merge, a state another run loads) or
// an output of someone else (the table of --out, a file another run writes), however the paths
// are spelt.

/// The first clash between the files of the arguments and of the sweep (null for --merge), as
/// one line naming both uses; empty when there is none.
std::string OutputClash(const THeadlessArguments& arguments, const TSweep* sweep);
