#pragma once

#include <vector>

namespace Ziv::Android {

// Something on screen that the back key closes before it steps back a scene, such as an open
// modal window.
class IBackKeyTaker {
public:
    virtual ~IBackKeyTaker() = default;
    // True when it took the key (it closed, or will close, itself).
    virtual bool TakeBackKey() = 0;
};

// The takers a back press is offered to before the back-key listener looks at its scene table:
// a window manager joins while it has a modal window open. Main thread only.
class BackKeyTakers {
public:
    // Joining twice changes nothing; a taker must leave before it goes away.
    static void Join(IBackKeyTaker& taker);
    static void Leave(IBackKeyTaker& taker);
    // Offers the key to the takers, the last joined first, until one takes it; true when one did.
    static bool Offer();

private:
    static inline std::vector<IBackKeyTaker*> _takers;
};

}  // namespace Ziv::Android
