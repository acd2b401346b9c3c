#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/mouse_tools.h"
#include "colony/hormiguita.h"
#include "platform/random.h"
#include "window_fixture.h"

namespace {

void Choose(TMainWindow& window, int tool) {
    QTest::mouseClick(Child<TRadioGroup>(window, "RG1")->Item(tool), Qt::LeftButton);
    QCOMPARE(Child<TRadioGroup>(window, "RG1")->ItemIndex(), tool);
}

void Press(TMainWindow& window, QPoint point, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = {}) {
    QTest::mousePress(Child<TFieldView>(window, "FieldView"), button, modifiers, point);
    QTest::mouseRelease(Child<TFieldView>(window, "FieldView"), button, modifiers, point);
}

std::vector<const TScenery*> SceneryInCellUnder(const TMainWindow& window, QPoint point) {
    const TMap& map = window.Garden().World().Map();
    const TGridList& cell = map.Cell(map.RowOf(static_cast<float>(point.y())),
                                     map.ColumnOf(static_cast<float>(point.x())));
    std::vector<const TScenery*> scenery;
    for (const TMapObject* object : cell.List()) {
        if (object->Kind() != TObjectKind::Ant) {
            scenery.push_back(static_cast<const TScenery*>(object));
        }
    }
    return scenery;
}

std::vector<TVector3> Directions(const TMainWindow& window) {
    std::vector<TVector3> directions;
    for (const auto& ant : window.Garden().World().Colony().Ants) {
        directions.push_back(ant->Direction);
    }
    return directions;
}

} // namespace

class TFieldViewTest : public QObject {
    Q_OBJECT

private slots:
    void pressesOutsideTheFieldDoNothing();
    void pressAtTheFieldsEdgeActs();
    void objectToolsScareThenSetTheirObject_data();
    void objectToolsScareThenSetTheirObject();
    void scareToolOnlyTurnsAnts();
    void removeToolRemovesSceneryButNoAnt();
    void everyButtonActs_data();
    void everyButtonActs();
    void doubleClickActsTwice();
    void paintShowsTheLastFrameUnchanged();
    void paintBeforeTheFirstTickShowsTheBackground();
};

void TFieldViewTest::pressesOutsideTheFieldDoNothing() {
    const auto window = ShowFreshWindow();
    const std::vector<TVector3> directions = Directions(*window);
    const uint32_t seed = window->Garden().World().Generator().RandSeed();
    for (int tool = static_cast<int>(TTool::Obstacle); tool <= static_cast<int>(TTool::Remove);
         ++tool) {
        Choose(*window, tool);
        for (const QPoint point : {QPoint(20, 100), QPoint(100, 449)}) {
            Press(*window, point);
        }
    }
    QCOMPARE(window->Garden().World().Scenery().Created(), 0);
    QVERIFY(Directions(*window) == directions);
    QCOMPARE(window->Garden().World().Generator().RandSeed(), seed);
}

void TFieldViewTest::pressAtTheFieldsEdgeActs() {
    const auto window = ShowFreshWindow();
    Press(*window, QPoint(21, 100));
    const std::vector<const TScenery*> scenery = SceneryInCellUnder(*window, QPoint(21, 100));
    QCOMPARE(scenery.size(), size_t{1});
    QVERIFY(scenery[0]->Kind() == TObjectKind::Obstacle);
}

void TFieldViewTest::objectToolsScareThenSetTheirObject_data() {
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("kind");
    QTest::newRow("Hindernis setzen")
        << int{static_cast<int>(TTool::Obstacle)} << int(TObjectKind::Obstacle);
    QTest::newRow("Futter festlegen")
        << int{static_cast<int>(TTool::Food)} << int(TObjectKind::Food);
    QTest::newRow("Eingang bauen") << int{static_cast<int>(TTool::Nest)} << int(TObjectKind::Nest);
}

void TFieldViewTest::objectToolsScareThenSetTheirObject() {
    QFETCH(int, tool);
    QFETCH(int, kind);
    const auto window = ShowFreshWindow();
    const QPoint point = NearFirstAnt(*window);
    const std::vector<TVector3> directions = Directions(*window);
    Choose(*window, tool);
    Press(*window, point);
    const std::vector<const TScenery*> scenery = SceneryInCellUnder(*window, point);
    QCOMPARE(scenery.size(), size_t{1});
    QCOMPARE(int(scenery[0]->Kind()), kind);
    QCOMPARE(scenery[0]->Position,
             MakeVector(static_cast<float>(point.x()), static_cast<float>(point.y()), 0.0f));
    QVERIFY(Directions(*window) != directions);
    QCOMPARE(window->Garden().World().Colony().Ants.size(), size_t{2000});
}

void TFieldViewTest::scareToolOnlyTurnsAnts() {
    const auto window = ShowFreshWindow();
    const QPoint point = NearFirstAnt(*window);
    TObjectList near;
    window->Garden().World().Map().CollectNear(static_cast<float>(point.x()),
                                               static_cast<float>(point.y()), 3, near);
    const std::vector<TVector3> before = Directions(*window);
    Choose(*window, static_cast<int>(TTool::Scare));
    Press(*window, point);

    size_t turned = 0;
    const TVector3 pressed =
        MakeVector(static_cast<float>(point.x()), static_cast<float>(point.y()), 0.0f);
    const TAntArray& ants = window->Garden().World().Colony().Ants;
    for (size_t i = 0; i < ants.size(); ++i) {
        const THormiguita& ant = *ants[i];
        const bool isNear = std::find(near.begin(), near.end(), &ant) != near.end();
        const TVector3 away = VectorSub(ant.Position, pressed);
        if (!isNear || VectorLength(away) == 0.0f) {
            QVERIFY(ant.Direction == before[i]);
            continue;
        }
        const double cosine = VectorDot(ant.Direction, away) / VectorLength(away);
        QVERIFY(std::abs(cosine - 1.0) < 1e-5);
        ++turned;
    }
    QVERIFY(turned > 0);
    QCOMPARE(window->Garden().World().Scenery().Created(), 0);
    QCOMPARE(ants.size(), size_t{2000});
}

void TFieldViewTest::removeToolRemovesSceneryButNoAnt() {
    const auto window = ShowFreshWindow();
    const QPoint point = NearFirstAnt(*window);
    Press(*window, point);
    Choose(*window, static_cast<int>(TTool::Food));
    Press(*window, point + QPoint(4, 3));
    Choose(*window, static_cast<int>(TTool::Nest));
    Press(*window, point - QPoint(3, 4));
    QCOMPARE(window->Garden().World().Scenery().Count(), size_t{3});
    Choose(*window, static_cast<int>(TTool::Remove));
    Press(*window, point);
    QCOMPARE(window->Garden().World().Scenery().Count(), size_t{0});
    QVERIFY(SceneryInCellUnder(*window, point).empty());
    QCOMPARE(window->Garden().World().Colony().Ants.size(), size_t{2000});
}

void TFieldViewTest::everyButtonActs_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("left") << Qt::LeftButton << Qt::KeyboardModifiers();
    QTest::newRow("right") << Qt::RightButton << Qt::KeyboardModifiers();
    QTest::newRow("middle with shift and control")
        << Qt::MiddleButton << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier);
    QTest::newRow("right with alt") << Qt::RightButton << Qt::KeyboardModifiers(Qt::AltModifier);
}

void TFieldViewTest::everyButtonActs() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    const auto window = ShowFreshWindow();
    Press(*window, QPoint(300, 200), button, modifiers);
    QCOMPARE(SceneryInCellUnder(*window, QPoint(300, 200)).size(), size_t{1});
}

// A double click reaches a widget as press, release, double click, release, the way the X11
// platform delivers it.
void TFieldViewTest::doubleClickActsTwice() {
    const auto window = ShowFreshWindow();
    const QPoint point(300, 200);
    TFieldView* field = Child<TFieldView>(*window, "FieldView");
    QTest::mousePress(field, Qt::LeftButton, {}, point);
    QTest::mouseRelease(field, Qt::LeftButton, {}, point);
    QTest::mouseDClick(field, Qt::LeftButton, {}, point);
    QTest::mouseRelease(field, Qt::LeftButton, {}, point);
    const std::vector<const TScenery*> scenery = SceneryInCellUnder(*window, point);
    QCOMPARE(scenery.size(), size_t{2});
    QCOMPARE(scenery[0]->Position, scenery[1]->Position);
}

void TFieldViewTest::paintShowsTheLastFrameUnchanged() {
    const auto window = ShowFreshWindow();
    window->Garden().Tick();
    Press(*window, QPoint(300, 200));
    window->Garden().Tick();
    const std::vector<uint32_t> frame = Pixels(window->Garden().World().Map().Frame());
    TFieldView* field = Child<TFieldView>(*window, "FieldView");
    const QImage first = field->grab().toImage();
    const QImage second = field->grab().toImage();
    QCOMPARE(first, second);
    QCOMPARE(window->Garden().World().TickCount(), uint64_t{2});
    QVERIFY(Pixels(window->Garden().World().Map().Frame()) == frame);
    QVERIFY(ShowsPixels(first, window->Garden().World().Map().Frame()));
    QVERIFY(!ShowsPixels(first, window->Garden().World().Map().Background()));
}

void TFieldViewTest::paintBeforeTheFirstTickShowsTheBackground() {
    const auto window = ShowFreshWindow();
    QVERIFY(ShowsPixels(ShownField(*window), window->Garden().World().Map().Background()));
}

WINDOW_TEST(TFieldViewTest);

#include "field_view_test.moc"
