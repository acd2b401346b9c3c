#pragma once

#include <cstddef>
#include <cstdint>

// The pictures that the build embeds from the files in resources/.
struct TEmbeddedResource {
    const char* Type = "";
    const char* Name = "";
    const uint8_t* Data = nullptr;
    size_t Size = 0;
};

/// How many resources are embedded.
size_t EmbeddedResourceCount();
/// The resource at Index, from 0; an empty one beyond the count.
TEmbeddedResource EmbeddedResource(size_t index);
