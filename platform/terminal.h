#pragma once

/// Whether the standard error stream goes to a terminal, where a progress line may be rewritten.
bool StandardErrorIsTerminal();
