#include "platform/extended_real.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace {

/// Significant digits beyond this many are folded into one sticky digit: the longest decimal
/// text of a value halfway between two neighbouring extended values has about 11,500
/// significant digits, so the rounding of the shortened text is that of the whole.
constexpr size_t KeptDigits = 12000;
/// Decimal exponents beyond this give an infinity or a zero for certain.
constexpr int64_t ExtremeExponent = 6000;
/// The largest binary exponent of a finite value's top bit, and the least of a normal one.
constexpr int32_t TopBitMax = 16383;
constexpr int32_t TopBitMin = -16382;

// An unsigned whole number of any size, 32 bits a limb, the least significant first, with no
// leading zero limb.
class TBigNumber {
public:
    explicit TBigNumber(uint32_t value) {
        if (value != 0) {
            limbs_.push_back(value);
        }
    }

    void MultiplyAdd(uint32_t factor, uint32_t addend) {
        uint64_t carry = addend;
        for (uint32_t& limb : limbs_) {
            const uint64_t product = uint64_t{limb} * factor + carry;
            limb = static_cast<uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            limbs_.push_back(static_cast<uint32_t>(carry));
        }
    }

    /// Multiplies by ten to the power Count.
    void MultiplyByPowerOfTen(int64_t count) {
        for (; count >= 9; count -= 9) {
            MultiplyAdd(1000000000, 0);
        }
        uint32_t rest = 1;
        for (; count > 0; --count) {
            rest *= 10;
        }
        MultiplyAdd(rest, 0);
    }

    void ShiftLeft(int64_t bits) {
        if (limbs_.empty() || bits == 0) {
            return;
        }
        const auto whole = static_cast<size_t>(bits / 32);
        const auto part = static_cast<unsigned>(bits % 32);
        limbs_.insert(limbs_.begin(), whole, 0);
        if (part != 0) {
            uint32_t carry = 0;
            for (size_t i = whole; i < limbs_.size(); ++i) {
                const uint32_t limb = limbs_[i];
                limbs_[i] = (limb << part) | carry;
                carry = limb >> (32 - part);
            }
            if (carry != 0) {
                limbs_.push_back(carry);
            }
        }
    }

    void ShiftRightOne() {
        for (size_t i = 0; i < limbs_.size(); ++i) {
            const uint32_t next = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
            limbs_[i] = (limbs_[i] >> 1) | (next << 31);
        }
        Trim();
    }

    /// Subtracts Other, which is at most this number.
    void Subtract(const TBigNumber& other) {
        int64_t borrow = 0;
        for (size_t i = 0; i < limbs_.size(); ++i) {
            const int64_t difference =
                int64_t{limbs_[i]} - (i < other.limbs_.size() ? other.limbs_[i] : 0) - borrow;
            borrow = difference < 0 ? 1 : 0;
            limbs_[i] = static_cast<uint32_t>(difference + (borrow << 32));
        }
        Trim();
    }

    bool AtLeast(const TBigNumber& other) const {
        if (limbs_.size() != other.limbs_.size()) {
            return limbs_.size() > other.limbs_.size();
        }
        for (size_t i = limbs_.size(); i-- > 0;) {
            if (limbs_[i] != other.limbs_[i]) {
                return limbs_[i] > other.limbs_[i];
            }
        }
        return true;
    }

    int64_t BitLength() const {
        if (limbs_.empty()) {
            return 0;
        }
        int64_t bits = 32 * static_cast<int64_t>(limbs_.size() - 1);
        for (uint32_t top = limbs_.back(); top != 0; top >>= 1) {
            ++bits;
        }
        return bits;
    }

    bool IsZero() const { return limbs_.empty(); }

private:
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0) {
            limbs_.pop_back();
        }
    }

    std::vector<uint32_t> limbs_;
};

TBigNumber WholeNumberOf(std::string_view digits) {
    TBigNumber number(0);
    size_t pos = 0;
    while (pos < digits.size()) {
        uint32_t chunk = 0;
        uint32_t factor = 1;
        for (int i = 0; i < 9 && pos < digits.size(); ++i, ++pos) {
            chunk = chunk * 10 + static_cast<uint32_t>(digits[pos] - '0');
            factor *= 10;
        }
        number.MultiplyAdd(factor, chunk);
    }
    return number;
}

/// The quotient Numerator / Denominator, known to lie in [2^64, 2^66), as 66 bits in two
/// words; the remainder is left in Numerator.
void Divide(TBigNumber& numerator, TBigNumber denominator, uint64_t& high, uint64_t& low) {
    high = 0;
    low = 0;
    denominator.ShiftLeft(65);
    for (int bit = 65; bit >= 0; --bit) {
        if (numerator.AtLeast(denominator)) {
            numerator.Subtract(denominator);
            if (bit >= 64) {
                high |= uint64_t{1} << (bit - 64);
            } else {
                low |= uint64_t{1} << bit;
            }
        }
        denominator.ShiftRightOne();
    }
}

/// The value Significand times 2^Exponent rounded to Precision bits with the least step
/// 2^LeastExponent, as a double (exact, since the result fits); an infinity from 2^Limit on.
double RoundBinary(const TExtendedReal& value, int32_t precision, int32_t leastExponent,
                   int32_t limit) {
    const double sign = value.Negative ? -1.0 : 1.0;
    if (value.Infinite) {
        return sign * std::numeric_limits<double>::infinity();
    }
    if (value.Significand == 0) {
        return sign * 0.0;
    }
    int64_t shift = 64 - precision;
    if (value.Exponent + shift < leastExponent) {
        shift = int64_t{leastExponent} - value.Exponent;
    }
    uint64_t kept = 0;
    bool roundUp = false;
    if (shift < 64) {
        kept = value.Significand >> shift;
        const uint64_t rest = value.Significand - (kept << shift);
        const uint64_t half = uint64_t{1} << (shift - 1);
        roundUp = rest > half || (rest == half && (kept & 1) != 0);
    } else if (shift == 64) {
        // Kept is 0 and even: a tie rounds down.
        roundUp = value.Significand > (uint64_t{1} << 63);
    }
    kept += roundUp ? 1 : 0;
    const int64_t exponent = value.Exponent + shift;
    int64_t topBit = exponent - 1;
    for (uint64_t bits = kept; bits != 0; bits >>= 1) {
        ++topBit;
    }
    if (kept != 0 && topBit >= limit) {
        return sign * std::numeric_limits<double>::infinity();
    }
    return sign * std::ldexp(static_cast<double>(kept), static_cast<int>(exponent));
}

} // namespace

float TExtendedReal::ToFloat() const {
    return static_cast<float>(RoundBinary(*this, 24, -149, 128));
}

double TExtendedReal::ToDouble() const {
    return RoundBinary(*this, 53, -1074, 1024);
}

TExtendedReal RoundDecimal(bool negative, std::string_view digits, int64_t scale) {
    const TExtendedReal zero{.Negative = negative};
    const TExtendedReal infinity{.Negative = negative, .Infinite = true};
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) {
        return zero;
    }
    digits.remove_prefix(first);
    const size_t last = digits.find_last_not_of('0');
    scale += static_cast<int64_t>(digits.size() - 1 - last);
    digits.remove_suffix(digits.size() - 1 - last);
    const int64_t scientificExponent = scale + static_cast<int64_t>(digits.size()) - 1;
    if (scientificExponent > ExtremeExponent) {
        return infinity;
    }
    if (scientificExponent < -ExtremeExponent) {
        return zero;
    }
    std::string kept;
    if (digits.size() > KeptDigits) {
        // The digits dropped are not all zeros (the last one is not): a 1 behind the kept ones
        // stands for them.
        kept.assign(digits.substr(0, KeptDigits));
        kept += '1';
        scale += static_cast<int64_t>(digits.size() - KeptDigits - 1);
        digits = kept;
    }

    TBigNumber numerator = WholeNumberOf(digits);
    TBigNumber denominator(1);
    if (scale >= 0) {
        numerator.MultiplyByPowerOfTen(scale);
    } else {
        denominator.MultiplyByPowerOfTen(-scale);
    }
    // The quotient, shifted by K bits, gets 65 or 66 bits: 64 for the significand, the rest to
    // round with.
    const int64_t k = 65 - (numerator.BitLength() - denominator.BitLength());
    if (k >= 0) {
        numerator.ShiftLeft(k);
    } else {
        denominator.ShiftLeft(-k);
    }
    uint64_t high = 0;
    uint64_t low = 0;
    Divide(numerator, denominator, high, low);
    bool sticky = !numerator.IsZero();
    int64_t exponent = -k;
    if (high >= 2) {
        sticky = sticky || (low & 1) != 0;
        low = (low >> 1) | (high << 63);
        high >>= 1;
        ++exponent;
    }
    // Now high is 1: the significand is bits 64 to 1, bit 0 the first one dropped.
    uint64_t significand = (low >> 1) | (high << 63);
    const bool roundBit = (low & 1) != 0;
    ++exponent;
    if (roundBit && (sticky || (significand & 1) != 0)) {
        ++significand;
        if (significand == 0) {
            significand = uint64_t{1} << 63;
            ++exponent;
        }
    }
    if (exponent + 63 > TopBitMax) {
        return infinity;
    }
    if (exponent + 63 < TopBitMin) {
        return zero;
    }
    return TExtendedReal{.Negative = negative,
                         .Infinite = false,
                         .Significand = significand,
                         .Exponent = static_cast<int32_t>(exponent)};
}
