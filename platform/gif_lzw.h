#pragma once

#include <array>
#include <cstdint>
#include <string>

// The data of one GIF image: its colour indices, row after row, compressed with the format's
// variable-length LZW codes as giflib writes them. The codes start at the minimum code size + 1
// bits after a clear code; the longest string of indices in the table is replaced by its code,
// across rows; a code grows by one bit once the table's next code no longer fits; a full table
// (4095 codes) is cleared. The bytes go out in sub-blocks of at most 255 bytes, each after its
// length, and the data ends with an empty one.
class TGifLzw {
public:
    /// Starts the data of Pixels indices of at most tableBits bits (1 to 8), appended to Out
    /// from the minimum code size on.
    TGifLzw(int tableBits, int64_t pixels, std::string& out);

    /// Compresses the next indices; after the last of the image's pixels the data ends.
    void Add(const uint8_t* indices, int32_t count);

private:
    static constexpr int32_t MaxCode = 4095;
    static constexpr int32_t NoCode = -1;
    static constexpr size_t HashSize = 8192; // twice the codes, so that probes stay short

    void Put(int32_t code);
    void PutByte(uint8_t byte);
    void ClearTable();
    void End();
    /// The slot of the string Key (prefix code << 8 | index): where it is, or the empty slot
    /// where it belongs.
    size_t Slot(uint32_t key) const;

    std::string& out_;
    int codeSize_; // the minimum code size: the table's bits, at least 2
    int32_t clearCode_;
    int32_t endCode_;
    int32_t nextCode_ = 0; // the code the next new string gets
    int codeBits_ = 0;
    int32_t current_ = NoCode; // the code of the string matched so far
    int64_t pixelsLeft_;
    uint32_t pendingBits_ = 0; // the low bits of the codes not yet gone out as bytes
    int pendingCount_ = 0;
    std::array<uint8_t, 255> block_{};
    size_t blockLength_ = 0;
    std::array<uint32_t, HashSize> keys_{}; // key + 1 of each slot; 0 where it is empty
    std::array<uint16_t, HashSize> codes_{};
};
