#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <span>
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
        _handlers.push_back({++_lastId, std::make_shared<const Handler>(std::move(handler))});
        return _lastId;
    }
    void Remove(Id id) {
        std::erase_if(_handlers, [id](const Entry& entry) { return entry.id == id; });
    }
    void Clear() { _handlers.clear(); }
    bool Empty() const { return _handlers.empty(); }

    // Runs a copy of the handler list, on the stack for up to InlineHandlers of them.
    void Invoke(Args... args) const {
        if (_handlers.size() <= InlineHandlers) {
            std::array<Shared, InlineHandlers> handlers;
            Run(std::span(handlers.data(), Copy(handlers.begin())), args...);
        } else {
            std::vector<Shared> handlers(_handlers.size());
            Run(std::span(handlers.data(), Copy(handlers.begin())), args...);
        }
    }

private:
    using Shared = std::shared_ptr<const Handler>;
    struct Entry {
        Id id;
        Shared handler;
    };
    static constexpr std::size_t InlineHandlers = 8;

    template <class Out>
    std::size_t Copy(Out out) const {
        std::transform(_handlers.begin(), _handlers.end(), out,
                       [](const Entry& entry) { return entry.handler; });
        return _handlers.size();
    }
    static void Run(std::span<const Shared> handlers, Args&... args) {
        for (const Shared& handler : handlers) {
            (*handler)(args...);
        }
    }

    std::vector<Entry> _handlers;
    Id _lastId = 0;
};

}  // namespace Platform
