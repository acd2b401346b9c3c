// sincos-check FIRST COUNT [STRIDE]: the float results of the colony's sine and cosine,
// float(sin(double(x))) and float(cos(double(x))), for COUNT float inputs x whose bit patterns
// are FIRST, FIRST + STRIDE, ... (modulo 2^32), hashed by blocks of 2^20 inputs: one line
// "block K HASH" each. Two builds whose C libraries compute the same floats print the same
// lines; NaN results count as one value, whatever their sign and payload.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint64_t BlockInputs = uint64_t{1} << 20;

uint32_t ResultBits(double result) {
    const auto value = static_cast<float>(result);
    if (std::isnan(value)) {
        return 0x7FC00000u;
    }
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

uint64_t Mix(uint64_t hash, uint32_t bits) {
    for (int shift = 0; shift < 32; shift += 8) {
        hash = (hash ^ ((bits >> shift) & 0xFF)) * 1099511628211ull;
    }
    return hash;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: sincos-check FIRST COUNT [STRIDE]\n");
        return 2;
    }
    const auto first = static_cast<uint32_t>(std::strtoull(argv[1], nullptr, 0));
    const uint64_t count = std::strtoull(argv[2], nullptr, 0);
    const auto stride = static_cast<uint32_t>(argc == 4 ? std::strtoull(argv[3], nullptr, 0) : 1);
    uint64_t hash = 14695981039346656037ull;
    uint32_t input = first;
    for (uint64_t i = 0; i < count; ++i, input += stride) {
        float x = 0.0f;
        std::memcpy(&x, &input, sizeof x);
        hash = Mix(hash, ResultBits(std::sin(static_cast<double>(x))));
        hash = Mix(hash, ResultBits(std::cos(static_cast<double>(x))));
        if ((i + 1) % BlockInputs == 0 || i + 1 == count) {
            std::printf("block %llu %016llx\n", static_cast<unsigned long long>(i / BlockInputs),
                        static_cast<unsigned long long>(hash));
            hash = 14695981039346656037ull;
        }
    }
    return 0;
}
