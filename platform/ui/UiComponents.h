#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Platform::Ui {

// Makes the interface components known to templates and scenes ("Platform.Ui.Image").
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace Platform::Ui
