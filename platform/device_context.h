#pragma once

class TBitmap;

// Where a surface is presented: the window implements it, tests use an in-memory one.
class TDeviceContext {
public:
    virtual ~TDeviceContext() = default;
    /// Copies the whole bitmap with its top-left pixel at (0, 0), unscaled.
    virtual void BlockCopy(const TBitmap& source) = 0;
};
