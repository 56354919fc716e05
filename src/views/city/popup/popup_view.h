#pragma once
// PopUpM ("city.popup.popup"): the start-up popup queue. The city stacks it once per run; it
// walks the rows of the design table `popup` in order (popup_rules.h) and opens one popup at a
// time over itself, swallowing every touch meanwhile.
//
// Order of events:
// - Opening builds the order; the first row is handled on the next frame.
// - Handling a row takes the next id; a row its gates refuse, or whose popup screen is not
//   built, is skipped and the next one handled on the next frame. The first popup opened (or,
//   for the weather arena, requested) dims the background once.
// - The popup ends its turn with "msgOnNextPopUp" (the next row, on the next frame) or with
//   "msgOnClosePopUp" (the queue closes, then the continuation runs). A popup that leaves the
//   stack without either counts as "msgOnNextPopUp", so the queue always moves on.
// - The queue closes when its rows are used up or the weather arena's request fails; its
//   messages and delayed steps end with it.

#include <cstdint>
#include <string>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

class PopUpM final : public ViewBase {
public:
    // NOTE: no capture: the screen below stays drawn under the queue, which has no layout.
    void onCreate(Args args) override;

    const std::vector<int64_t>& rows() const { return rows_; }
    // The index of the row last handled (0 before the first).
    size_t index() const { return index_; }
    bool dimmed() const { return dimmed_; }

private:
    void handleNextLater();
    void handleNext();
    bool openFeature(int64_t funcId);
    void openPopup(const std::string& view, std::vector<Value> args);
    void dimOnce();
    void onNext();
    void onClosePopUp(const Value& continuation);
    void onPopupGone(std::string_view viewName);
    void closeQueue();

    Value table_;
    std::vector<int64_t> rows_;
    size_t index_ = 0;
    bool dimmed_ = false;
    bool closing_ = false;
    // The popup whose message the queue waits for, and the turn it was opened in.
    std::string current_;
    int64_t turn_ = 0;
    bool waiting_ = false;
};
