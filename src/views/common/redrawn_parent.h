#pragma once
// A screen that redraws itself when a screen stacked over it closes having changed what it shows
// (the weapon screen over the hero hub).

class RedrawnParent {
public:
    // Redraws with no arguments.
    virtual void resetView() = 0;

protected:
    ~RedrawnParent() = default;
};
