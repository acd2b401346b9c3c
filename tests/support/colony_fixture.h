#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "colony/hormiguita.h"
#include "colony/settings.h"
#include "colony/world.h"
#include "platform/random.h"
#include "support/program_start.h"
#include "world/Map.h"
#include "world/scenery_store.h"

/// The program's start with an empty world over the stored background (no ants, no start mask),
/// and helpers that put ants and scenery at exact points.
class ColonyTest : public ProgramStartTest {
protected:
    /// A walking ant at (X, Y) with the given heading and mode, filed on the map and appended to
    /// the colony. An ant's cell keeps what the others read of it (its facts) from the moment it
    /// is filed and after each of its steps, so the fields come first (a test that changes the
    /// mode, partner or counter of a filed ant must place it again before another perceives it).
    THormiguita& PlaceAnt(float x, float y, TVector3 direction, TAntMode mode = TAntMode::Outward) {
        THormiguita& ant = AddAnt();
        ant.Direction = direction;
        ant.Mode = mode;
        ant.State = TAntState::Walking;
        ant.SetPosition(map, x, y);
        return ant;
    }

    /// A new ant appended to the colony (four draws), not yet filed.
    THormiguita& AddAnt() {
        TColony& colony = world->Colony();
        colony.Ants.push_back(std::make_unique<THormiguita>(
            world->Generator(), world->Settings().TrailLength, colony.NextId++));
        return *colony.Ants.back();
    }

    /// Takes every ant off the map and frees it.
    void RemoveAnts() { ChangeAntCount(*world, 0); }

    template <class T> T& PlaceScenery(float x, float y) {
        T& object = CreateScenery<T>();
        object.SetPosition(x, y);
        map.Place(object, x, y);
        return object;
    }

    /// A new scenery object of class T (it makes its creation draws), not yet filed.
    template <class T> T& CreateScenery() {
        if constexpr (std::is_same_v<T, TObstaculo>) {
            return scenery.Create<TObstaculo>(world->Generator(), world->Sprites());
        } else if constexpr (std::is_same_v<T, TComida>) {
            return scenery.Create<TComida>(world->Generator());
        } else {
            return scenery.Create<T>();
        }
    }

    std::unique_ptr<TWorld> world = std::make_unique<TWorld>(TWorldStart{.Sprites = Sprites()});
    TMap& map = world->Map();
    TSceneryStore& scenery = world->Scenery();
    TColonySettings& settings = world->Settings();
    TRandomGenerator& generator = world->Generator();
};
