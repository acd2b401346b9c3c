#pragma once

#include <QObject>
#include <cstdint>
#include <string>

class TForm1;

// A picture of the window taken by the window itself: after the given number of ticks of its idle
// loop the loop stops, the whole window is drawn into a PNG file and the window closes.
class TWindowShot : public QObject {
    Q_OBJECT

public:
    /// Takes the picture once the garden has run Ticks ticks since its first show; a child of
    /// Form, made before the idle loop runs.
    TWindowShot(TForm1& form, std::string path, uint64_t ticks);

    /// Why there is no picture (yet), in German; empty once it has been written.
    const std::string& Error() const { return error_; }

private:
    void AfterTick();

    TForm1& form_;
    std::string path_;
    uint64_t ticks_;
    std::string error_;
};
