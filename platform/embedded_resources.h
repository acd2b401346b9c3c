#pragma once

#include <cstddef>
#include <cstdint>

// The table that the build generates from the files in resources/.
struct TEmbeddedResource {
    const char* Type;
    const char* Name;
    const uint8_t* Data;
    size_t Size;
};

extern const TEmbeddedResource EmbeddedResources[];
extern const size_t EmbeddedResourceCount;
