/*
 * Copies an ant's state into a plain record and builds an ant back from one; a field added to the
 * ant needs a line in both directions.
 */
#include "colony/ant_record.h"

// Draws nothing from a random generator, unlike the constructor of a new ant, and files the ant on
// no map.
THormiguita::THormiguita(const TAntRecord& record)
    : TMapObject(TObjectKind::Ant), Position(record.Position), Direction(record.Direction),
      State(record.State), Mode(record.Mode), Id(record.Id), Trail(record.Trail),
      TrailHead(record.TrailHead), RestTicks(record.RestTicks), LoadTicks(record.LoadTicks),
      LastPartner(record.LastPartner), Partner(record.Partner), Counter(record.Counter),
      BestCounter(record.BestCounter) {}

TAntRecord RecordOf(const THormiguita& ant) {
    // The trail is copied whole, so the record stays as it is while the ant walks on.
    return TAntRecord{.Id = ant.Id,
                      .Position = ant.Position,
                      .Direction = ant.Direction,
                      .State = ant.State,
                      .Mode = ant.Mode,
                      .Trail = ant.Trail,
                      .TrailHead = ant.TrailHead,
                      .RestTicks = ant.RestTicks,
                      .LoadTicks = ant.LoadTicks,
                      .LastPartner = ant.LastPartner,
                      .Partner = ant.Partner,
                      .Counter = ant.Counter,
                      .BestCounter = ant.BestCounter};
}
