#include "scenes/BackKeyTakers.h"

#include <algorithm>

namespace Ziv::Android {

void BackKeyTakers::Join(IBackKeyTaker& taker) {
    if (std::ranges::find(_takers, &taker) == _takers.end()) {
        _takers.push_back(&taker);
    }
}

void BackKeyTakers::Leave(IBackKeyTaker& taker) {
    std::erase(_takers, &taker);
}

bool BackKeyTakers::Offer() {
    // A taker that closes leaves the list while it is offered the key.
    const std::vector<IBackKeyTaker*> takers = _takers;
    for (auto taker = takers.rbegin(); taker != takers.rend(); ++taker) {
        if (std::ranges::find(_takers, *taker) != _takers.end() && (*taker)->TakeBackKey()) {
            return true;
        }
    }
    return false;
}

}  // namespace Ziv::Android
