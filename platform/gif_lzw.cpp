/*
 * Compresses colour indices into LZW codes of growing width. Add lengthens the current string
 * while the hash table knows it, then sends its code through Put, which packs bits, and PutByte,
 * which fills sub-blocks. The count of pixels left triggers End, so the rows must add up to
 * exactly the promised number.
 */
#include "platform/gif_lzw.h"

#include <algorithm>

TGifLzw::TGifLzw(int tableBits, int64_t pixels, std::string& out)
    : out_(out), codeSize_(std::max(tableBits, 2)), clearCode_(1 << codeSize_),
      endCode_(clearCode_ + 1), pixelsLeft_(pixels) {
    out_.push_back(static_cast<char>(codeSize_));
    // Sets the code width that Put needs, so it comes before the first code.
    ClearTable();
    Put(clearCode_);
}

void TGifLzw::Add(const uint8_t* indices, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t index = indices[i];
        if (current_ == NoCode) {
            current_ = index;
            continue;
        }
        const uint32_t key = static_cast<uint32_t>(current_) << 8 | index;
        const size_t slot = Slot(key);
        if (keys_[slot] != 0) {
            current_ = codes_[slot];
            continue;
        }
        Put(current_);
        current_ = index;
        if (nextCode_ >= MaxCode) {
            // The clear code must go out before ClearTable, still in the old width that the reader
            // expects.
            Put(clearCode_);
            ClearTable();
        } else {
            // Stored plus one because key 0, index 0 after code 0, is a real string while 0 marks
            // an empty slot.
            keys_[slot] = key + 1;
            codes_[slot] = static_cast<uint16_t>(nextCode_++);
        }
    }
    pixelsLeft_ -= count;
    if (pixelsLeft_ == 0) {
        End();
    }
}

// A code goes out in the current width, low bits first; the width grows after a code once the
// next code needs it.
void TGifLzw::Put(int32_t code) {
    pendingBits_ |= static_cast<uint32_t>(code) << pendingCount_;
    pendingCount_ += codeBits_;
    while (pendingCount_ >= 8) {
        PutByte(static_cast<uint8_t>(pendingBits_));
        pendingBits_ >>= 8;
        pendingCount_ -= 8;
    }
    // With 8-bit indices codes start at 9 bits; once nextCode_ is 512 the following code takes 10.
    if (nextCode_ >= 1 << codeBits_) {
        ++codeBits_;
    }
}

void TGifLzw::PutByte(uint8_t byte) {
    block_[blockLength_++] = byte;
    if (blockLength_ == block_.size()) {
        out_.push_back(static_cast<char>(blockLength_));
        out_.append(block_.begin(), block_.end());
        blockLength_ = 0;
    }
}

void TGifLzw::ClearTable() {
    keys_.fill(0);
    nextCode_ = endCode_ + 1;
    codeBits_ = codeSize_ + 1;
}

void TGifLzw::End() {
    if (current_ != NoCode) {
        Put(current_);
    }
    Put(endCode_);
    if (pendingCount_ > 0) {
        PutByte(static_cast<uint8_t>(pendingBits_));
    }
    if (blockLength_ > 0) {
        out_.push_back(static_cast<char>(blockLength_));
        out_.append(block_.begin(), block_.begin() + static_cast<std::ptrdiff_t>(blockLength_));
    }
    out_.push_back(0);
}

size_t TGifLzw::Slot(uint32_t key) const {
    // The shift leaves the top 13 bits of the wrapped product, 0 to 8191, matching HashSize.
    size_t slot = (key * 2654435761u) >> 19;
    while (keys_[slot] != 0 && keys_[slot] != key + 1) {
        slot = (slot + 1) & (HashSize - 1);
    }
    return slot;
}
