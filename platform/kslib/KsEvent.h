#pragma once
// An event of the utility library that one side sets and another looks at.
// A manual-reset event stays set until reset; an automatic one is cleared by
// the look that finds it set.

#include <atomic>

class KsEvent {
public:
    explicit KsEvent(bool manualReset) : manualReset_(manualReset) {}

    void set() { set_.store(true); }
    void reset() { set_.store(false); }
    bool isSet() { return manualReset_ ? set_.load() : set_.exchange(false); }

private:
    const bool manualReset_;
    std::atomic<bool> set_{false};
};
