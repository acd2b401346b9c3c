/*
 * Passes the form's actions on to the world it owns, if there is one, and tracks whether the
 * composed frame still matches that world.
 */
#include "app/garden.h"

#include "app/settings_panel.h"

TGarden::TGarden(std::unique_ptr<TWorld> world, TPanelTexts panelTexts)
    : world_(std::move(world)), panelTexts_(std::move(panelTexts)),
      composed_(world_ != nullptr && world_->TickCount() > 0) {}

void TGarden::Start(const TWorldStart& start) {
    // If this throws, the old world, texts and flag remain.
    world_ = StartWorld(start);
    panelTexts_ = TPanelTexts{};
    composed_ = false;
}

void TGarden::Tick(TFrameUse frame, TTickObserver* observer) {
    if (world_ != nullptr) {
        world_->Tick(frame, observer);
        composed_ = frame == TFrameUse::Compose;
    }
}

void TGarden::ComposeFrame() {
    if (world_ != nullptr) {
        world_->ComposeFrame();
        composed_ = true;
    }
}

void TGarden::Press(int32_t x, int32_t y, TTool tool) {
    if (world_ != nullptr) {
        UseTool(*world_, tool, x, y);
    }
}

TPanelTexts TGarden::ApplySettings(const TPanelTexts& typed) {
    if (world_ == nullptr) {
        return typed;
    }
    panelTexts_ = ApplyPanelTexts(*world_, typed);
    return panelTexts_;
}
