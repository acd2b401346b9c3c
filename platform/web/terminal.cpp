// Under node the C library takes every standard stream for a terminal; node knows better.

#include "platform/terminal.h"

#include <emscripten.h>

bool StandardErrorIsTerminal() {
    return EM_ASM_INT({ return require('tty').isatty(2) ? 1 : 0; }) != 0;
}
