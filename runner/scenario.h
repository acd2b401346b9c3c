#pragma once

// The scenario language is shared with the window, which replays and records sessions in it, so
// it lives in app/; the runner's code names it here as before.
#include "app/scenario.h"
