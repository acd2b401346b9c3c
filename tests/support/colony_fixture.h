#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "colony/hormiguita.h"
#include "colony/settings.h"
#include "platform/random.h"
#include "support/program_start.h"
#include "world/Map.h"
#include "world/scenery_store.h"
#include "world/sprites.h"

/// The program's start with a loaded map over the stored background, and helpers that put ants
/// and scenery at exact points.
class ColonyTest : public ProgramStartTest {
protected:
    void SetUp() override {
        ProgramStartTest::SetUp();
        map.LoadBackground();
    }

    /// A walking ant at (X, Y) with the given heading and mode, filed on the map.
    THormiguita& PlaceAnt(float x, float y, TVector3 direction, int32_t mode = ModeOutward) {
        ants.push_back(std::make_unique<THormiguita>(map, scenery, nextId++));
        THormiguita& ant = *ants.back();
        ant.SetPosition(x, y);
        ant.Direction = direction;
        ant.Mode = mode;
        ant.State = StateWalking;
        return ant;
    }

    /// Takes every ant of the fixture off the map and frees it.
    void RemoveAnts() {
        for (auto& ant : ants) {
            map.Remove(*ant);
        }
        ants.clear();
    }

    template <class T> T& PlaceScenery(float x, float y) {
        T& object = scenery.Create<T>();
        object.SetPosition(x, y);
        map.Place(object, x, y);
        return object;
    }

    /// How many draws separate two seeds of the program's generator.
    static int DrawsBetween(uint32_t from, uint32_t to) {
        int draws = 0;
        for (uint32_t seed = from; seed != to && draws < 1000; ++draws) {
            seed = seed * 134775813u + 1u;
        }
        return draws;
    }

    TMap map{51, 38};
    TSceneryStore scenery;
    std::vector<std::unique_ptr<THormiguita>> ants;
    TAntId nextId = 0;
};
