#include "app/garden.h"

#include "app/mouse_tools.h"
#include "app/settings_panel.h"

TGarden::TGarden(std::unique_ptr<TWorld> world, TPanelTexts panelTexts)
    : world_(std::move(world)), panelTexts_(std::move(panelTexts)),
      composed_(world_ != nullptr && world_->TickCount() > 0) {}

void TGarden::FormShow(const TWorldStart& start) {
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

void TGarden::MouseDown(int32_t x, int32_t y, int32_t toolIndex) {
    const std::optional<TTool> tool = ToolOfItem(toolIndex);
    if (world_ != nullptr && tool) {
        FormMouseDown(*world_, *tool, x, y);
    }
}

void TGarden::ApplySettings(std::string& edit1, const std::string& edit3,
                            const std::string& edit4) {
    if (world_ != nullptr) {
        B1C(*world_, edit1, edit3, edit4);
        panelTexts_ = TPanelTexts{edit1, edit3, edit4};
    }
}
