#pragma once

#include <QObject>
#include <cstdint>
#include <string>

class TMainWindow;

// A picture of the window taken by the window itself: after the given number of ticks of its idle
// loop the loop stops, the whole window is drawn into a PNG file and the window closes.
class TWindowShot : public QObject {
    Q_OBJECT

public:
    /// Takes the picture once the garden has run Ticks ticks since its first show; a child of
    /// Window.
    TWindowShot(TMainWindow& window, std::string path, uint64_t ticks);

    /// Why there is no picture (yet), in German; empty once it has been written.
    const std::string& Error() const { return error_; }

private:
    void AfterTick();

    TMainWindow& window_;
    std::string path_;
    uint64_t ticks_;
    std::string error_;
};
