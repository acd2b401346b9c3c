#pragma once

#include <cstdint>

// The parameters that govern every ant of a world, with their defaults.
struct TColonySettings {
    float Randomness = 0.2f;   ///< radians: width of the random turn on every walking tick
    float MeetRange = 30.0f;   ///< pixels: an ant reacts to another only closer than this
    float ContactRange = 5.0f; ///< pixels: it stops for an ant of the other mode ahead, closer
    float Speed = 1.0f;        ///< step length factor, always above 0
    int32_t MeetPause = 0;     ///< ticks of rest after a contact
    int32_t SearchRadius = 2;  ///< grid cells an ant looks at around its own
    int32_t TrailLength = 5;   ///< positions in every new ant's trail
};
