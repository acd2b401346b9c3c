/*
 * Finds embedded resources by a linear scan over type and name, and throws when nothing matches.
 */
#include "platform/resources.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/embedded_resources.h"

namespace {

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Given both ends, the comparison covers the lengths too, so "BIT" does not match "BITMAP".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return Lower(x) == Lower(y); });
}

} // namespace

std::span<const uint8_t> FindResource(std::string_view type, std::string_view name) {
    for (size_t i = 0; i < EmbeddedResourceCount(); ++i) {
        const TEmbeddedResource resource = EmbeddedResource(i);
        // The first match in index order wins, and the span views the embedded bytes without
        // copying them.
        if (SameIgnoringCase(resource.Type, type) && SameIgnoringCase(resource.Name, name)) {
            return {resource.Data, resource.Size};
        }
    }
    throw std::runtime_error("resource " + std::string(type) + " \"" + std::string(name) +
                             "\" is not embedded in the program; rebuild it from resources/");
}

std::span<const uint8_t> FindBitmapResource(int32_t id) {
    return FindResource("BITMAP", std::to_string(id));
}
