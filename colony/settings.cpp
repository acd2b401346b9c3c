/*
 * Holds one global settings object and resets it to the defaults.
 */
#include "colony/settings.h"

TColonySettings Settings;

void SetSettingsDefaults() {
    Settings = TColonySettings{};
}
