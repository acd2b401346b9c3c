#include "window_fixture.h"

#include <QTest>
#include <QTimer>
#include <vector>

namespace {

std::vector<TWindowTestFactory>& Factories() {
    static std::vector<TWindowTestFactory> factories;
    return factories;
}

} // namespace

bool RegisterWindowTest(TWindowTestFactory factory) {
    Factories().push_back(std::move(factory));
    return true;
}

int RunWindowTests(int argc, char* argv[]) {
    int status = 0;
    for (const TWindowTestFactory& factory : Factories()) {
        const std::unique_ptr<QObject> test = factory();
        status |= QTest::qExec(test.get(), argc, argv);
    }
    return status;
}

std::unique_ptr<TMainWindow> ShowFreshWindow() {
    auto window = std::make_unique<TMainWindow>();
    window->show();
    Child<QTimer>(*window, "AE1")->stop();
    return window;
}
