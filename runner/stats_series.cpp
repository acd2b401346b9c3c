/*
 * Writes one statistics file: the header at construction, a row after every Every-th AfterTick
 * call, the commit in Finish.
 */
#include "runner/stats_series.h"

#include "app/stats_table.h"

TStatsSeries::TStatsSeries(const std::string& path, int64_t every)
    : file_(path, "statistics"), every_(every) {
    file_.Write(StatsHeader());
}

void TStatsSeries::AfterTick(const TWorld& world) {
    if (++ticks_ % every_ == 0) {
        file_.Write(StatsRow(world));
    }
}

void TStatsSeries::Finish() {
    file_.Commit();
}
