#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace Platform {

// A multicast callback: any number of handlers, run in the order they were added. A handler
// may add or remove handlers while the event runs; the change counts from the next run.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = int;

    Id Add(Handler handler) {
        _handlers.emplace_back(++_lastId, std::move(handler));
        return _lastId;
    }
    void Remove(Id id) {
        std::erase_if(_handlers, [id](const auto& entry) { return entry.first == id; });
    }
    void Clear() { _handlers.clear(); }
    bool Empty() const { return _handlers.empty(); }

    void Invoke(Args... args) const {
        const auto handlers = _handlers;
        for (const auto& [id, handler] : handlers) {
            handler(args...);
        }
    }

private:
    std::vector<std::pair<Id, Handler>> _handlers;
    Id _lastId = 0;
};

}  // namespace Platform
