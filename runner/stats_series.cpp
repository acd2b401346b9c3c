#include "runner/stats_series.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/stats_table.h"

TStatsSeries::TStatsSeries(const std::string& path, int64_t every)
    : file_(path, "statistics"), every_(every) {
    Write(StatsHeader());
}

void TStatsSeries::AfterTick(const TWorld& world) {
    if (++ticks_ % every_ == 0) {
        Write(StatsRow(world));
    }
}

void TStatsSeries::Finish() {
    file_.Commit();
}

void TStatsSeries::Write(const std::string& text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_.File()) != text.size()) {
        file_.Fail(std::strerror(errno != 0 ? errno : EIO));
    }
}
