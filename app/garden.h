#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "colony/world.h"

/// The texts of the settings panel's three fields as the last "Anwenden" left them: the ant
/// count as written back into its field, the randomness and the speed as typed.
struct TPanelTexts {
    std::string AntCount = "2000";
    std::string Randomness = "0.2";
    std::string Speed = "1";

    friend bool operator==(const TPanelTexts&, const TPanelTexts&) = default;
};

// The main form's state and handlers without any window: what the window and the headless
// runner share. Until FormShow has started the world, and after a start that failed, there is
// none, and every handler does nothing.
class TGarden {
public:
    TGarden() = default;
    /// A garden that goes on with a world restored from a saved state and the panel texts that
    /// were in force when it was saved.
    TGarden(std::unique_ptr<TWorld> world, TPanelTexts panelTexts);

    /// The first showing: starts the world (StartWorld). On failure the garden stays without a
    /// world and the error is thrown on.
    void FormShow(const TWorldStart& start = {});
    bool Started() const { return world_ != nullptr; }
    /// One tick of the world, composing its frame unless told to skip it.
    void Tick(TFrameUse frame = TFrameUse::Compose, TTickObserver* observer = nullptr);
    /// Composes the frame from the world as it stands, as the end of a tick does (the map's
    /// Render), to show a change while no tick runs; nothing of the simulation changes.
    void ComposeFrame();
    /// Whether the frame shows the world as it stands: the last tick or ComposeFrame composed it
    /// (or the restored garden's had run ticks).
    bool HasFrame() const { return world_ != nullptr && composed_; }
    /// A mouse press at the field point (X, Y) with the tool of RG1's item ToolIndex.
    void MouseDown(int32_t x, int32_t y, int32_t toolIndex);
    /// The "Anwenden" button with the three field texts; Edit1 gets the count in force. The
    /// texts become the panel texts.
    void ApplySettings(std::string& edit1, const std::string& edit3, const std::string& edit4);

    /// The world, once started.
    TWorld& World() { return *world_; }
    const TWorld& World() const { return *world_; }
    /// The panel texts of the last apply; the fields' first texts before any.
    const TPanelTexts& PanelTexts() const { return panelTexts_; }

private:
    std::unique_ptr<TWorld> world_;
    TPanelTexts panelTexts_;
    bool composed_ = false; ///< the frame shows the world as it stands
};
