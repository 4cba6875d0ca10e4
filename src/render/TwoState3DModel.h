#pragma once

#include <string>

#include "render/Animated3DModel.h"

namespace VoxelEngine {

// Declared before the class: the base class template needs it.
enum class TwoStateModelState { First = 0, Second = 1 };

// A model with two states, such as a door that opens and closes: each tap switches the state
// and plays the state's clip; when enabled it shows the end pose of the first state's clip.
class TwoState3DModel : public Animated3DModel<TwoStateModelState> {
public:
    using ModelState = TwoStateModelState;

    void ChangeToNextState() override;
    void ChangeToDefaultState() override;

    const std::string& FirstStateAnimation() const { return _firstStateAnimation; }
    const std::string& SecondStateAnimation() const { return _secondStateAnimation; }

    void VisitFields(Platform::FieldVisitor& visitor) override;

private:
    void UpdateState();

    std::string _firstStateAnimation = "open";
    std::string _secondStateAnimation = "clp[]ose";
};

}  // namespace VoxelEngine
