#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "colony/colony_counts.h"
#include "colony/exchange_observer.h"
#include "colony/neighbour_filter.h"
#include "colony/perception_stats.h"
#include "colony/population.h"
#include "colony/settings.h"
#include "colony/step_context.h"
#include "geometry/pxDrawing.h"
#include "platform/random.h"
#include "world/Map.h"
#include "world/scenery_store.h"
#include "world/sprites.h"

/// The field's grid: 51 columns and 38 rows of cells.
constexpr int32_t GridCols = 51;
constexpr int32_t GridRows = 38;

/// What a world starts from.
struct TWorldStart {
    /// The obstacle sprites, loaded once and shared by every world; loaded afresh when empty.
    std::shared_ptr<const TSpriteSet> Sprites = {};
    /// The background picture as JPEG data; the stored picture when there is none.
    std::optional<std::span<const uint8_t>> Background = {};
    /// The random generator's first seed.
    uint32_t Seed = 0;
};

/// Whether a tick composes the frame: the window shows every tick's frame, a headless run
/// composes only those it writes. Composing changes nothing of the simulation.
enum class TFrameUse { Compose, Skip };

/// Told the moments of a tick, for measuring its parts.
class TTickObserver {
public:
    virtual ~TTickObserver() = default;
    /// Every ant has stepped; composing the frame, if the tick composes one, comes next.
    virtual void AntsStepped() = 0;
    /// The tick is over, its frame composed if it composes one.
    virtual void TickEnded() = 0;
};

// Everything one running colony owns: its settings and random generator, the map with its
// background, frame and grid, the scenery, the ants, the start mask, and the figures of
// perception. Nothing of one world is shared with another but the read-only sprites, so
// worlds run side by side and on several threads. No member's destruction touches another, so
// the order in which they go does not matter.
class TWorld {
public:
    /// A world over the background with the default settings and no ants and no start mask yet;
    /// throws std::runtime_error when the picture or the sprites cannot be loaded.
    explicit TWorld(const TWorldStart& start);
    TWorld(const TWorld&) = delete;
    TWorld& operator=(const TWorld&) = delete;

    /// One tick: the ants' steps (StepAnts), then, unless skipped, the frame (ComposeFrame).
    void Tick(TFrameUse frame = TFrameUse::Compose, TTickObserver* observer = nullptr);
    /// The ants' part of a tick: every ant's step in array order (the count read once), each
    /// given StepContext; the tick is counted.
    void StepAnts();
    /// The frame's part of a tick: composes the frame from the world as it stands.
    void ComposeFrame() { map_.Render(); }
    /// What an ant's step reaches of this world.
    TStepContext StepContext() {
        return TStepContext{settings_,        generator_,        map_,
                            scenery_,         counts_,           perceptionStats_,
                            neighbourFilter_, exchangeObserver_, tickCount_};
    }

    TColonySettings& Settings() { return settings_; }
    const TColonySettings& Settings() const { return settings_; }
    TRandomGenerator& Generator() { return generator_; }
    const TRandomGenerator& Generator() const { return generator_; }
    TMap& Map() { return map_; }
    const TMap& Map() const { return map_; }
    TSceneryStore& Scenery() { return scenery_; }
    const TSceneryStore& Scenery() const { return scenery_; }
    TColony& Colony() { return colony_; }
    const TColony& Colony() const { return colony_; }
    const TSpriteSet& Sprites() const { return *sprites_; }
    /// The start mask; ants can only be made once it is set.
    bool HasStartMask() const { return startMask_ != nullptr; }
    const TDrawing& StartMask() const { return *startMask_; }
    void SetStartMask(std::unique_ptr<TDrawing> mask) { startMask_ = std::move(mask); }
    /// The filter of perception's walk over a cell of ants, on the fastest path the processor
    /// runs unless told another (every path gives the same results).
    TNeighbourFilter NeighbourFilter() const { return neighbourFilter_; }
    void SetFilterPath(TFilterPath path) { neighbourFilter_ = ::NeighbourFilter(path); }
    /// What the colony has done since the world started.
    TColonyCounts& Counts() { return counts_; }
    const TColonyCounts& Counts() const { return counts_; }
    /// The observer told of every exchange, or none; the world does not own it.
    TExchangeObserver* ExchangeObserver() const { return exchangeObserver_; }
    void SetExchangeObserver(TExchangeObserver* observer) { exchangeObserver_ = observer; }
    TPerceptionStats& PerceptionStats() { return perceptionStats_; }
    const TPerceptionStats& PerceptionStats() const { return perceptionStats_; }
    /// The ticks run so far.
    uint64_t TickCount() const { return tickCount_; }
    /// Restoring a saved state: the ticks it had run.
    void SetTickCount(uint64_t ticks) { tickCount_ = ticks; }

private:
    std::shared_ptr<const TSpriteSet> sprites_;
    TColonySettings settings_;
    TRandomGenerator generator_;
    TMap map_{GridCols, GridRows};
    TSceneryStore scenery_;
    TColony colony_;
    std::unique_ptr<TDrawing> startMask_;
    TNeighbourFilter neighbourFilter_ = ::NeighbourFilter(FastestFilterPath());
    TColonyCounts counts_;
    TPerceptionStats perceptionStats_;
    TExchangeObserver* exchangeObserver_ = nullptr;
    uint64_t tickCount_ = 0;
};

/// The one start-up of a colony: the world over its background with its sprites, the start mask
/// and the 2000 ants of the start population. Throws std::runtime_error saying what failed (a
/// broken picture or sprite, a missing font, a picture too small for the start word).
std::unique_ptr<TWorld> StartWorld(const TWorldStart& start);
/// Creates the 2000 ants of the start population on the start word; the start mask must be set.
void SpawnAnts(TWorld& world);
/// Frees surplus ants from the end (taking them off the map first) or creates missing ones on the
/// start word, with the trail length of the settings.
void ChangeAntCount(TWorld& world, int32_t count);
