#pragma once

#include <memory>

namespace Platform {
class FieldVisitor;
namespace Ui {
class Sprite;
}
}  // namespace Platform

namespace ZivGames {

// A popup's icon picture for one kind of message.
struct AlertIcon {
    enum class AlertType { NONE = 0, CHECK = 1, NEUTRAL = 2, WARNING = 3 };

    std::shared_ptr<Platform::Ui::Sprite> sprite;
    AlertType type = AlertType::NONE;

    void VisitFields(Platform::FieldVisitor& visitor);
};

}  // namespace ZivGames
