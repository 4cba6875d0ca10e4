#pragma once

namespace ZivGames::AssetBundleSystem {

// Work advanced one step per frame by whoever waits for it.
class PollableSequence {
public:
    virtual ~PollableSequence() = default;

    // Does the next step; false once the sequence has finished. May throw.
    virtual bool MoveNext() = 0;
};

}  // namespace ZivGames::AssetBundleSystem
