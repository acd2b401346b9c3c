#pragma once

#include "colony/colony_counts.h"
#include "colony/exchange_observer.h"
#include "colony/neighbour_filter.h"
#include "colony/perception_stats.h"
#include "colony/settings.h"
#include "platform/random.h"
#include "world/Map.h"
#include "world/scenery_store.h"

// What an ant's step reaches of the world it lives in, built by the world for every tick: the
// settings it reads, the generator it draws from, the map it is filed on and the scenery it may
// use up, the counts and figures it adds to, the filter of its walk over crowded cells, and the
// observer of the exchanges with the tick they happen in.
struct TStepContext {
    const TColonySettings& Settings;
    TRandomGenerator& Generator;
    TMap& Map;
    TSceneryStore& Scenery;
    TColonyCounts& Counts;
    TPerceptionStats& Perception;
    TNeighbourFilter Filter;
    TExchangeObserver* Exchanges; ///< none when nothing watches
    uint64_t Tick;                ///< the ticks run before this one
};
