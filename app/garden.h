#pragma once

#include <cstdint>
#include <memory>

#include "app/mouse_tools.h"
#include "app/panel_texts.h"
#include "colony/world.h"

// The main form's state and handlers without any window: what the window and the headless
// runner share. Until Start has started the world, and after a start that failed, there is
// none, and every handler does nothing.
class TGarden {
public:
    TGarden() = default;
    /// A garden that goes on with a world restored from a saved state and the panel texts that
    /// were in force when it was saved.
    TGarden(std::unique_ptr<TWorld> world, TPanelTexts panelTexts);

    /// The first showing: starts the world (StartWorld). On failure the garden stays without a
    /// world and the error is thrown on.
    void Start(const TWorldStart& start = {});
    bool Started() const { return world_ != nullptr; }
    /// One tick of the world, composing its frame unless told to skip it.
    void Tick(TFrameUse frame = TFrameUse::Compose, TTickObserver* observer = nullptr);
    /// Composes the frame from the world as it stands, as the end of a tick does (the map's
    /// Render), to show a change while no tick runs; nothing of the simulation changes.
    void ComposeFrame();
    /// Whether the frame shows the world as it stands: the last tick or ComposeFrame composed it
    /// (or the restored garden's had run ticks).
    bool HasFrame() const { return world_ != nullptr && composed_; }
    /// A mouse press at the field point (X, Y) with the tool.
    void Press(int32_t x, int32_t y, TTool tool);
    /// The "Anwenden" button with the texts typed (ApplyPanelTexts); the texts in force, which
    /// become the panel texts. Without a world nothing is applied and the typed texts come back.
    TPanelTexts ApplySettings(const TPanelTexts& typed);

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
