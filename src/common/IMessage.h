#pragma once

#include <concepts>

namespace Ziv::Broadcaster {

// Marker base of every message record.
struct IMessage {};

template <class T>
concept MessageType = std::derived_from<T, IMessage>;

}  // namespace Ziv::Broadcaster
