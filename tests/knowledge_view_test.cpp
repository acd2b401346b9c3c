/*
 * Checks what the app derives from a colony for its views: the colours of knowledge, the ring of
 * recent exchanges, the figures of one ant, the composed pictures and the strokes they are drawn
 * with. The ring tests feed TConversations by hand through TwoAnts. The colony tests grow a garden
 * with Foraging, hand the world a TConversations as its exchange observer where talk matters, and
 * compare the result with the world, its dump or its frame.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/ant_figures.h"
#include "app/conversations.h"
#include "app/garden.h"
#include "app/knowledge_colours.h"
#include "app/scenario.h"
#include "app/state_dump.h"
#include "app/view_picture.h"
#include "app/view_strokes.h"
#include "colony/census.h"
#include "runner/runner.h"
#include "support/colony_fixture.h"

namespace {

TEST(KnowledgeColour, FreshIsBrightOldIsDarkNothingIsGreyForEachMode) {
    // At 500 each channel lies halfway between the bright colour at 0 and the dark one at the end
    // of the scale: outward, red is (255 + 74) / 2 = 164.5, rounded up to 165 = 0xA5. Figures
    // below 0 stay bright and figures past the scale stay dark, up to NothingHeard - 1; from
    // NothingHeard on the grey applies in both modes.
    const struct {
        TAntMode Mode;
        int64_t BestCounter;
        TPixel Colour;
    } cases[] = {
        {TAntMode::Outward, 0, 0xFF3A1E},
        {TAntMode::Outward, -3, 0xFF3A1E},
        {TAntMode::Outward, 500, 0xA5210F},
        {TAntMode::Outward, KnowledgeScaleTicks, 0x4A0800},
        {TAntMode::Outward, NothingHeard - 1, 0x4A0800},
        {TAntMode::Outward, NothingHeard, NothingHeardColour},
        {TAntMode::Outward, NothingHeard + 40, NothingHeardColour},
        {TAntMode::Homeward, 0, 0x2EE6FF},
        {TAntMode::Homeward, 500, 0x1783AD},
        {TAntMode::Homeward, 4000, 0x00205A},
        {TAntMode::Homeward, NothingHeard, NothingHeardColour},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.Mode)) + " " +
                     std::to_string(c.BestCounter));
        EXPECT_EQ(KnowledgeColour(c.Mode, c.BestCounter), c.Colour);
    }
}

/// Exchanges between two ants for a test of the ring.
class TwoAnts : public ColonyTest {
protected:
    /// The first ant at X takes the second's counter in the tick after Tick ticks.
    void Exchange(TConversations& talk, uint64_t tick, bool stopped = false, float x = 100) {
        ants[0]->Position.X = x;
        talk.Exchanged(tick, *ants[0], *ants[1], stopped);
    }
    void SetUp() override {
        ColonyTest::SetUp();
        ants = {&PlaceAnt(100, 100, MakeVector(1, 0, 0)),
                &PlaceAnt(110, 100, MakeVector(-1, 0, 0), TAntMode::Homeward)};
    }
    std::vector<THormiguita*> ants;
};

/// The kept exchanges that ForEachRecent visits at Now after Since, with their ages.
std::vector<std::pair<TConversation, uint64_t>> Recent(const TConversations& talk, uint64_t now,
                                                       const TTalkMark& since = {}) {
    std::vector<std::pair<TConversation, uint64_t>> seen;
    talk.ForEachRecent(
        now, [&seen](const TConversation& c, uint64_t age) { seen.emplace_back(c, age); }, since);
    return seen;
}

TEST_F(TwoAnts, ExchangesAgeOutAfterTheSpan) {
    TConversations talk;
    Exchange(talk, 10);
    Exchange(talk, 50, true);
    // An exchange of tick 10 has the age now - 10 - 1: 0 at 11, 99 at 110, and at 111 it reaches
    // 100, the span, and is no longer visited. That of tick 50 follows at 151.
    EXPECT_EQ(Recent(talk, 10).size(), 0u) << "the exchange's tick has not run to its end";
    ASSERT_EQ(Recent(talk, 11).size(), 1u);
    EXPECT_EQ(Recent(talk, 11)[0].second, 0u);
    EXPECT_EQ(Recent(talk, 110).size(), 2u);
    EXPECT_EQ(Recent(talk, 110)[0].second, TConversations::Span - 1) << "the oldest kept";
    ASSERT_EQ(Recent(talk, 111).size(), 1u);
    EXPECT_TRUE(Recent(talk, 111)[0].first.Contact);
    EXPECT_EQ(Recent(talk, 151).size(), 0u);
}

TEST_F(TwoAnts, TheRingKeepsTheLatestWithinItsBound) {
    // With room for four, the ten exchanges of ticks 0 to 9 leave 6 to 9. The X of the ant changes
    // each time, which shows that every entry keeps the position of its own moment rather than
    // that of the ant now.
    TConversations talk(4);
    for (uint64_t tick = 0; tick < 10; ++tick) {
        Exchange(talk, tick, false, static_cast<float>(tick));
    }
    EXPECT_EQ(talk.Size(), 4u);
    const auto recent = Recent(talk, 10);
    ASSERT_EQ(recent.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(recent[i].first.Tick, 6 + i);
        EXPECT_EQ(recent[i].first.AntX, static_cast<float>(6 + i));
        EXPECT_EQ(recent[i].first.Ant, ants[0]->Id);
        EXPECT_EQ(recent[i].first.Other, ants[1]->Id);
    }
    // A reader that has seen all of them but the last sees the last alone.
    const TTalkMark mark = talk.Mark();
    Exchange(talk, 10);
    ASSERT_EQ(Recent(talk, 11, mark).size(), 1u);
    EXPECT_EQ(Recent(talk, 11, mark)[0].first.Tick, 10u);
    // Clearing has to make older marks void, or a reader that kept one could miss the exchanges
    // that come afterwards.
    talk.Clear();
    EXPECT_EQ(Recent(talk, 10).size(), 0u);
    Exchange(talk, 11);
    EXPECT_EQ(Recent(talk, 12, mark).size(), 1u) << "a mark of before the clearing sees all";
}

TEST_F(TwoAnts, AWatchedAntTalliesWhatItTookAndGave) {
    TConversations talk;
    talk.Watch(ants[0]->Id);
    talk.Watch(ants[1]->Id);
    // The first ant takes and the second gives, so each exchange raises one figure of either; a
    // contact stop makes no difference. Once unwatched, an ant reads as zero instead of failing.
    Exchange(talk, 1, true);
    Exchange(talk, 2);
    EXPECT_EQ(talk.Tally(ants[0]->Id).Taken, 2u);
    EXPECT_EQ(talk.Tally(ants[1]->Id).Given, 2u);
    EXPECT_EQ(talk.Tally(ants[1]->Id).Taken, 0u);
    talk.Unwatch(ants[1]->Id);
    EXPECT_EQ(talk.Tally(ants[1]->Id).Given, 0u);
}

/// A colony with food and a nest, well under way.
TGarden Foraging(int64_t ticks) {
    // The presses take no tick of their own: after Foraging(700) the tick count is 700.
    TGarden garden;
    garden.Start();
    RunCommands(garden, ParseScenario("press 320 130 food\npress 320 310 nest\ntick " +
                                      std::to_string(ticks) + "\n"));
    return garden;
}

// Each exchange of a tick is one line between the ant that took the figure and the one that
// gave it, drawn where the taker stands after its step.
TEST(ConversationsOfAColony, EveryExchangeIsOneLineBetweenTheRightTwoAnts) {
    TGarden garden = Foraging(600);
    TWorld& world = garden.World();
    TConversations talk;
    world.SetExchangeObserver(&talk);
    const TColonyCounts before = world.Counts();
    garden.Tick();
    world.SetExchangeObserver(nullptr);
    const uint64_t exchanges = world.Counts().Exchanges - before.Exchanges;
    ASSERT_GT(exchanges, 10u);
    // Above the bound the ring would have dropped entries, and its size could no longer equal the
    // count.
    ASSERT_LT(exchanges, TConversations::Bound);
    EXPECT_EQ(talk.Size(), exchanges);
    uint64_t stops = 0;
    talk.ForEachRecent(world.TickCount(), [&](const TConversation& c, uint64_t age) {
        EXPECT_EQ(age, 0u);
        stops += c.Contact ? 1 : 0;
        const THormiguita* ant = FindAnt(world, c.Ant);
        ASSERT_NE(ant, nullptr);
        ASSERT_NE(FindAnt(world, c.Other), nullptr);
        EXPECT_NE(c.Ant, c.Other);
        // The meeting comes last in a step that moves the ant: it stands where it met.
        EXPECT_EQ(ant->Position.X, c.AntX);
        EXPECT_EQ(ant->Position.Y, c.AntY);
    });
    EXPECT_GT(stops, 0u) << "some exchanges come with a contact stop";
    EXPECT_LT(stops, exchanges);
}

/// The fields of the dump's line of the ant with that identity.
std::vector<std::string> DumpFieldsOf(const TWorld& world, TAntId id) {
    std::istringstream dump(FormatState(world));
    for (std::string line; std::getline(dump, line);) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;) {
            fields.push_back(word);
        }
        // The size is tested first, so that short lines are never read past their end. If no line
        // matches, the result is empty, and the caller's check of the field count fails.
        if (fields.size() > 2 && fields[0] == "ant" && fields[1] == std::to_string(id)) {
            return fields;
        }
    }
    return {};
}

std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream stream(line.substr(0, line.find('\n')));
    for (std::string field; std::getline(stream, field, ',');) {
        fields.push_back(field);
    }
    return fields;
}

TEST(AntFigures, AreTheDumpsFieldsOfTheAnt) {
    const TGarden garden = Foraging(700);
    const TConversations talk;
    const std::map<std::string, std::string> states = {
        {"walking", "0"}, {"resting", "1"}, {"loading", "2"}};
    const std::map<std::string, std::string> modes = {{"homeward", "1"}, {"outward", "2"}};
    // 1999 is the last identity in this colony, so 2000 below names nobody.
    for (const TAntId id : {TAntId{0}, TAntId{17}, TAntId{1234}, TAntId{1999}}) {
        SCOPED_TRACE(id);
        const std::optional<TAntFigures> figures = InspectAnt(garden.World(), id, talk);
        ASSERT_TRUE(figures);
        const std::vector<std::string> dump = DumpFieldsOf(garden.World(), id);
        const std::vector<std::string> header = CsvFields(AntFiguresHeader());
        const std::vector<std::string> row = CsvFields(AntFiguresRow(*figures));
        ASSERT_EQ(row.size(), header.size());
        // Fourteen fixed fields, then X and Y of the five trail points: 24 in all. The indices
        // used below, up to 13, rely on it.
        ASSERT_EQ(dump.size(), 14u + 2 * 5);
        std::map<std::string, std::string> csv;
        for (size_t i = 0; i < header.size(); ++i) {
            csv[header[i]] = row[i];
        }
        EXPECT_EQ(csv["tick"], "700");
        EXPECT_EQ(csv["id"], dump[1]);
        EXPECT_EQ(csv["x"], dump[2]);
        EXPECT_EQ(csv["y"], dump[3]);
        EXPECT_EQ(states.at(csv["state"]), dump[6]);
        EXPECT_EQ(modes.at(csv["mode"]), dump[7]);
        EXPECT_EQ(csv["rest_ticks"], dump[8]);
        EXPECT_EQ(csv["load_ticks"], dump[9]);
        EXPECT_EQ(csv["counter"], dump[10]);
        EXPECT_EQ(csv["best_counter"], dump[11]);
        EXPECT_EQ(csv["partner"], dump[12]);
        EXPECT_EQ(csv["last_partner"], dump[13]);
        // The dump has the heading's X in field 4 and its Y in field 5. atan2 gives -180 to 180
        // degrees, while the figures count from 0 upwards, so a negative angle has 360 added: -90
        // becomes 270.
        const double heading =
            std::atan2(std::stod(dump[5]), std::stod(dump[4])) * 180.0 / 3.14159265358979323846;
        EXPECT_NEAR(std::stod(csv["heading_degrees"]), heading < 0 ? heading + 360 : heading,
                    0.001);
    }
    EXPECT_FALSE(InspectAnt(garden.World(), 2000, talk)) << "no such ant";
    EXPECT_FALSE(InspectAnt(garden.World(), NoAnt, talk));
}

TEST(AntFigures, LinesSayWhatTheAntKnowsInGerman) {
    // Made by hand, so each line is forced to a known wording: a best counter past NothingHeard
    // reads as nothing heard, a counter of 1 takes the singular "Takt", and a partner that no
    // longer lives is marked as gone.
    TAntFigures figures{.Tick = 5,
                        .Id = 3,
                        .State = TAntState::Loading,
                        .Mode = TAntMode::Homeward,
                        .HeadingDegrees = 90.0,
                        .LoadTicks = 12,
                        .Counter = 1,
                        .BestCounter = NothingHeard + 3,
                        .Partner = 9,
                        .PartnerLives = false,
                        .LastPartner = NoAnt,
                        .Exchanges = {}};
    std::map<std::string, std::string> lines;
    std::vector<std::string> names;
    for (const auto& [name, value] : AntFigureLines(figures)) {
        lines[name] = value;
        names.push_back(name);
    }
    EXPECT_EQ(lines["Zustand"], "lädt");
    EXPECT_EQ(lines["Ruhe, Laden"], "lädt noch 12 Takte");
    EXPECT_EQ(lines["Zähler"], "vor 1 Takt an der Futterquelle");
    EXPECT_EQ(lines["Wissen"], "nichts gehört");
    EXPECT_EQ(lines["Partner"], "Ameise 9 (nicht mehr da)");
    EXPECT_EQ(lines["Letzter Partner"], "keine");
    EXPECT_EQ(lines["Richtung"], "90,0°");
    // The mode decides what the counter is measured from: the food source for a homeward ant, the
    // entrance for an outward one.
    figures.Mode = TAntMode::Outward;
    figures.State = TAntState::Walking;
    figures.Counter = NothingHeard;
    figures.BestCounter = 42;
    lines.clear();
    std::vector<std::string> outwardNames;
    for (const auto& [name, value] : AntFigureLines(figures)) {
        lines[name] = value;
        outwardNames.push_back(name);
    }
    EXPECT_EQ(outwardNames, names) << "the same lines whatever the ant does";
    EXPECT_EQ(lines["Zähler"], "noch nie am Eingang");
    EXPECT_EQ(lines["Wissen"], "frischestes Wissen: vor 42 Takten");
    EXPECT_EQ(lines["Ruhe, Laden"], "–");
}

/// The pixels of a surface, row after row.
std::vector<TPixel> PixelsOf(const TDrawing& drawing) {
    std::vector<TPixel> pixels;
    for (int32_t y = 0; y < drawing.Height(); ++y) {
        pixels.insert(pixels.end(), drawing.Line(y), drawing.Line(y) + drawing.Width());
    }
    return pixels;
}

TEST(ViewPicture, IsDrawnOverACopyAndLeavesTheFrameAsItIs) {
    TGarden garden = Foraging(400);
    TConversations talk;
    garden.World().SetExchangeObserver(&talk);
    garden.Tick();
    const std::vector<TPixel> frame = PixelsOf(garden.World().Map().Frame());
    TViewPicture picture;
    EXPECT_EQ(PixelsOf(picture.Compose(garden.World(), TView::Nature, &talk)), frame);
    // The reference points at the picture's own surface, so it is read out before the next Compose
    // draws another view.
    const TDrawing& knowledge = picture.Compose(garden.World(), TView::Knowledge, &talk);
    EXPECT_EQ(PixelsOf(garden.World().Map().Frame()), frame);
    // Every ant's rear (drawn last but for ants over it) is either in its knowledge colour or
    // covered by another ant's body.
    size_t coloured = 0;
    for (const auto& ant : garden.World().Colony().Ants) {
        // The rear is looked up at its rounded pixel, the one where the ant is drawn. Ants on top
        // may hide it, hence three quarters of the colony below and not all.
        const TIntPoint rear = RoundHalfEven(ant->Position.X, ant->Position.Y);
        coloured +=
            knowledge.GetPixel(rear.X, rear.Y) == KnowledgeColour(ant->Mode, ant->BestCounter) ? 1
                                                                                               : 0;
    }
    EXPECT_GT(coloured, garden.World().Colony().Ants.size() * 3 / 4);
    const TDrawing& talkPicture = picture.Compose(garden.World(), TView::Conversations, &talk);
    EXPECT_EQ(PixelsOf(garden.World().Map().Frame()), frame);
    const int32_t corner = talkPicture.Height() - 1;
    // Each channel is halved. The shift moves the lowest bit of one channel into the top of the
    // next, and the mask clears it: 0x0101FF becomes 0x0080FF and then 0x00007F.
    EXPECT_EQ(talkPicture.GetPixel(0, corner),
              (frame[static_cast<size_t>(corner) * static_cast<size_t>(talkPicture.Width())] >> 1) &
                  0x7F7F7F)
        << "the field dimmed";
    size_t lines = 0;
    for (const TPixel pixel : PixelsOf(talkPicture)) {
        lines += pixel == ExchangeColour || pixel == ContactColour ? 1 : 0;
    }
    EXPECT_GT(lines, 100u) << "the meetings of the last tick, at full strength";
}

// The lines are taken in as they come; a picture composed after every tick is the one composed
// once at the end, and a cleared record of the talk leaves no line behind.
TEST(ViewPicture, TalkTakenInTickByTickIsTheTalkTakenInAtOnce) {
    TGarden garden = Foraging(500);
    TConversations talk;
    garden.World().SetExchangeObserver(&talk);
    TViewPicture everyTick;
    for (int i = 0; i < 8; ++i) {
        garden.Tick();
        everyTick.Compose(garden.World(), TView::Conversations, &talk);
    }
    TViewPicture once;
    // Picture gives the last composed surface without composing again, so the left side holds only
    // what the eight calls took in.
    EXPECT_EQ(PixelsOf(everyTick.Picture()),
              PixelsOf(once.Compose(garden.World(), TView::Conversations, &talk)));
    talk.Clear();
    TViewPicture none;
    // With no record of talk at all, the view has no lines to show; everyTick has to drop those it
    // had already taken in.
    EXPECT_EQ(PixelsOf(everyTick.Compose(garden.World(), TView::Conversations, &talk)),
              PixelsOf(none.Compose(garden.World(), TView::Conversations, nullptr)));
}

TEST(ViewPicture, MarksAnInspectedAntWithARingAndItsTrail) {
    TGarden garden = Foraging(300);
    const TConversations talk;
    TViewPicture picture;
    const THormiguita& ant = *garden.World().Colony().Ants[42];
    const TAntId inspected[] = {ant.Id, 5000};
    const TDrawing& marked = picture.Compose(garden.World(), TView::Nature, &talk, inspected);
    const TIntPoint at = PixelOf(ant.Position.X, ant.Position.Y);
    EXPECT_EQ(marked.GetPixel(at.X + 8, at.Y), InspectedColour);
    EXPECT_EQ(marked.GetPixel(at.X, at.Y - 8), InspectedColour);
    const TVector3 oldest = ant.OldestTrailPoint();
    const TIntPoint start = PixelOf(oldest.X, oldest.Y);
    EXPECT_EQ(marked.GetPixel(start.X, start.Y), InspectedColour) << "the trail's oldest point";
}

TEST(ViewStrokes, BlendLinesAndRingsStayInsideTheSurface) {
    auto drawing = TDrawing::CreateOwned();
    drawing->Bitmap().SetSize(10, 10);
    drawing->UpdateRows();
    drawing->Fill(0x000000);
    // Both ends lie outside the 10 by 10 surface, yet the clipped line has to keep its course and
    // cover the whole diagonal.
    BlendLine(*drawing, {-5, -5}, {20, 20}, 0xFFFFFF, OpaqueWeight);
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(drawing->GetPixel(i, i), 0xFFFFFFu);
    }
    BlendLine(*drawing, {0, 9}, {9, 9}, 0xFF0000, OpaqueWeight / 2);
    // Half of 255 is 127.5, cut to 0x7F. The pixel (3, 9) lies off the white diagonal, so the red
    // blends with black.
    EXPECT_EQ(drawing->GetPixel(3, 9), 0x7F0000u);
    // A coordinate that is not a number must still give a point the line can be clipped from. The
    // ring of radius 30 around (0, 0) touches no pixel, as the farthest, (9, 9), is only 12.7
    // away.
    BlendLine(*drawing, PixelOf(NAN, 3), {3, 3}, 0xFFFFFF, OpaqueWeight);
    DrawRing(*drawing, {0, 0}, 30, 0x00FF00);
    DrawRing(*drawing, {5, 5}, 3, 0x00FF00);
    EXPECT_EQ(drawing->GetPixel(8, 5), 0x00FF00u);
    EXPECT_EQ(drawing->GetPixel(5, 2), 0x00FF00u);
    // The weight belongs to the first colour: at 0 the second stays exactly, at OpaqueWeight the
    // first replaces it exactly.
    EXPECT_EQ(Blend(0x102030, 0xFFFFFF, 0), 0xFFFFFFu);
    EXPECT_EQ(Blend(0x102030, 0xFFFFFF, OpaqueWeight), 0x102030u);
}

} // namespace
