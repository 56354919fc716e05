#pragma once
// TrickResultPopup: what the unlock and star-up popups share. Both are drawn over a capture of
// the detail and a black layer, take the detail's widgets and the trick's new state record as
// their arguments, close at once when the trick has no row at its star, and show the trick's icon
// with its name and stars and what the popup tells once the result entrance reaches its cue.

#include <cstdint>
#include <optional>

#include "base/value.h"
#include "mvc/view_base.h"
#include "uieasy/trick_easy.h"

class TrickResultPopup : public ViewBase {
public:
    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    // The result entrance plays until the close hint has faded in.
    bool isOpening() const override { return !entranceEnded_ && !closing_; }
    bool entranceEnded() const { return entranceEnded_; }
    const uieasy::TrickState& state() const { return state_; }

protected:
    // The star whose row the popup shows when the state has none.
    virtual int64_t defaultStar() const = 0;
    // The popup's own parts, drawn hidden and shown at the entrance's cue.
    virtual void fillContents() = 0;
    virtual void showContents(bool shown) = 0;
    // Whether a tap outside closes the popup now.
    virtual bool tapCloses() const { return true; }
    virtual void onOpened(Args args) { (void)args; }

    engine::Node* panelMain_ = nullptr;
    engine::Node* nodeEffect_ = nullptr;
    engine::Node* imgTitle_ = nullptr;
    engine::Node* labCloseTip_ = nullptr;
    engine::Node* panelTrick_ = nullptr;
    engine::Node* nodeDesc_ = nullptr;
    uieasy::TrickState state_;
    int64_t star_ = 0;
    bool entranceEnded_ = false;
    bool closing_ = false;

private:
    void playEntrance();
    void closeSoon();
};
