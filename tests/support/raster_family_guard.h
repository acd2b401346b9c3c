#pragma once

#include <string>
#include <utility>

#include "platform/font.h"

/// Points the raster font "system" at another family for its lifetime, then back at Terminus.
class TRasterFamilyGuard {
public:
    explicit TRasterFamilyGuard(std::string family) { SetRasterFontFamily(std::move(family)); }
    ~TRasterFamilyGuard() { SetRasterFontFamily("Terminus"); }
    TRasterFamilyGuard(const TRasterFamilyGuard&) = delete;
    TRasterFamilyGuard& operator=(const TRasterFamilyGuard&) = delete;
};
