/*
 * Lists events with a picture and a time text that follows the clock. For each config row onCreate
 * resolves start and end once through eventTimes and keeps them in rows_ with the cloned panel; a
 * tick each second then has showItemTime derive the phase and texts again from these stored times.
 * The index into rows_ ties a panel to its times, so entries must not be reordered while the timer
 * runs. onClose empties rows_ together with the list.
 */
#include "views/activity/activity144.h"

#include <algorithm>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/activity_easy_rows.h"
#include "uieasy/common_easy.h"
#include "uieasy/screen_host.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/spritetool.h"

namespace {

const mvc::ViewRegistration<Activity144> kRegistration{Activity144::kViewName};

constexpr std::string_view kTag = "[activity]";
constexpr std::string_view kPictures = "activity/huodong/hd_144/%s";
constexpr Scheduler::Tag kTimeTag = 1;

std::optional<int64_t> textTime(const std::string& text) {
    const timetool::DateTimeFields f = timetool::formatTimeStr2Tb(text, " ", ".", ":");
    // A date needs all three parts, while the time of day is taken over without a check.
    if (!f.year || !f.month || !f.day) return std::nullopt;
    timetool::DateRecord r;
    r.year = *f.year;
    r.month = *f.month;
    r.day = *f.day;
    r.hour = f.hour;
    r.min = f.min;
    r.sec = f.sec;
    return timetool::getLocalTimestamp2(r);
}

std::optional<int64_t> dayTime(const Value& cell, const Value& openServerDate) {
    const std::optional<double> day = numberOrNumericText(cell);
    const auto opened = uieasy::activity_rows::datePieces(openServerDate);
    // Rejects a cell that is no number, a day below 1 and an opening date that cannot be read.
    if (!day || *day < 1 || !opened) return std::nullopt;
    timetool::DateRecord r;
    r.year = (*opened)[0];
    r.month = (*opened)[1];
    // Day 1 is the opening date itself, hence the -1. The sum may pass the end of the month:
    // opened on the 30th, day 3 gives 32, so getLocalTimestamp2 has to cope with such a day. A
    // fraction in the cell is cut off.
    r.day = (*opened)[2] + static_cast<int64_t>(*day) - 1;
    return timetool::getLocalTimestamp2(r);
}

engine::Text* textIn(engine::Node& node, std::string_view name) {
    return dynamic_cast<engine::Text*>(nodetool::get(node, name));
}

}  // namespace

namespace calendar {

EventTimes eventTimes(const Value& row, const Value& openServerDate) {
    EventTimes t;
    const Value first = row.get(1);
    const Value second = row.get(2);
    // The type of the first cell decides how both are read. A start given as text with an end that
    // is no text leaves the end empty, and phaseAt then reports the row as ended. A start such as
    // "5" in text form is parsed as a date, not as a day number.
    if (first.isString()) {
        t.start = textTime(std::string(first.asString()));
        if (second.isString()) t.end = textTime(std::string(second.asString()));
    } else {
        t.start = dayTime(first, openServerDate);
        t.end = dayTime(second, openServerDate);
    }
    return t;
}

Phase phaseAt(const EventTimes& t, double now) {
    // Past this test both times are set, so NotStarted and Running guarantee them; timeTexts
    // dereferences them on that ground. With start 100 and end 200, 99 is NotStarted, 100 Running
    // and 200 Ended.
    if (!t.start || !t.end) return Phase::Ended;
    if (now < static_cast<double>(*t.start)) return Phase::NotStarted;
    if (now < static_cast<double>(*t.end)) return Phase::Running;
    return Phase::Ended;
}

TimeTexts timeTexts(const Value& row, const EventTimes& t, double now) {
    TimeTexts out;
    out.phase = phaseAt(t, now);
    switch (out.phase) {
        case Phase::NotStarted: {
            out.up = langtool::getStr(Value("activity144_time_desc0"));
            // A text start is shown just as the config writes it; a day number has no readable
            // form and is turned back from the timestamp into a date and clock.
            if (row.get(1).isString()) {
                out.down = std::string(row.get(1).asString());
            } else {
                const timetool::DateRecord d = timetool::getDate(*t.start);
                out.down = formatText("%s.%s.%s %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                                      d.min, d.sec);
            }
            break;
        }
        case Phase::Running: {
            out.up = langtool::getStr(Value("activity144_time_desc1"));
            const double left = std::max(0.0, static_cast<double>(*t.end) - now);
            const timetool::Duration d = timetool::formatSeconds(left);
            // A named local, because Args is given a pointer into it and the vector has to live
            // until formatText returns. The day count comes first and the clock second, in the
            // order the language text consumes them.
            const std::vector<Value> parts{Value(d.day),
                                           Value(timetool::formatClock(d.hour, d.min, d.sec))};
            out.down = formatText(langtool::getStr(Value("activity144_time_desc2")),
                                  Args(parts.data(), parts.size()), MissingArg::Empty);
            break;
        }
        case Phase::Ended:
            out.ended = langtool::getStr(Value("activity144_time_desc3"));
            break;
    }
    return out;
}

}  // namespace calendar

void Activity144::bindNodes() {
    list_ = bind<engine::ListView>("list");
    panelItem_ = bind<engine::Widget>("panel_item");
}

void Activity144::onCreate(Args args) {
    takePageArgs(args);
    const Value rows = uieasy::activityRows(activityId());
    const uieasy::ScreenHost& h = uieasy::screenHost();
    // The host's account hook may be unset; the opening date is then nil and rows given in day
    // numbers have no times.
    const Value opened = h.account ? h.account("openServerDate") : Value();

    list_->removeAllItems();
    list_->setBounceEnabled(true);
    list_->setScrollBarEnabled(false);
    uieasy::hideListItemsWhileScrolling(*list_);
    // The panel serves as a template only: it is hidden itself, so each clone has to be made
    // visible again.
    panelItem_->setVisible(false);
    uieasy::activity_rows::walkRows(rows, [&](int64_t position, const Value& row) {
        Row r{row, calendar::eventTimes(row, opened), nullptr};
        // Such a row is still listed; the warning tells a config mistake from an event that is
        // really over.
        if (!r.times.start || !r.times.end)
            logf(LogLevel::Warn, kTag, "activity {} row {}: a time reads as no date, shown ended",
                 activityId().describe(), position);
        r.node = refCast<engine::Widget>(panelItem_->clone());
        r.node->setName("panel_item_" + std::to_string(position));
        r.node->setVisible(true);
        if (auto* tag = dynamic_cast<engine::ImageView*>(nodetool::get(*r.node, "img_tag"))) {
            const Value picture = row.get(3);
            // A name that is no text loads the placeholder.
            spritetool::loadTextureEx(
                tag, formatText(kPictures, picture.isString() ? std::string(picture.asString())
                                                              : std::string()));
        }
        // Must come before showItemTime, which looks the row up by index and returns without doing
        // anything when the index is not there yet.
        rows_.push_back(std::move(r));
        showItemTime(*rows_.back().node, rows_.size() - 1);
        list_->pushBackCustomItem(rows_.back().node);
        return false;
    });
    list_->jumpToTop();
    viewSchedule(
        [this] {
            for (size_t i = 0; i < rows_.size(); ++i)
                showItemTime(*rows_[i].node, i);
        },
        1, 1, kTimeTag);
}

void Activity144::showItemTime(engine::Widget& item, size_t row) {
    if (row >= rows_.size()) return;
    engine::Text* single = textIn(item, "lab_time");
    engine::Text* up = textIn(item, "lab_time_up");
    engine::Text* down = textIn(item, "lab_time_down");
    // Everything is hidden first because the phase can change between two ticks: when an event
    // ends, the upper and lower labels must vanish as the single one appears. Each label may be
    // absent from the layout, hence the null tests.
    for (engine::Text* t : {single, up, down})
        if (t) t->setVisible(false);
    const calendar::TimeTexts texts =
        calendar::timeTexts(rows_[row].data, rows_[row].times, timetool::getTime());
    if (texts.phase == calendar::Phase::Ended) {
        if (single) {
            single->setString(texts.ended);
            single->setVisible(true);
        }
        return;
    }
    if (up) {
        up->setString(texts.up);
        up->setVisible(true);
    }
    if (down) {
        down->setString(texts.down);
        down->setVisible(true);
    }
}

void Activity144::onClose() {
    // Holds a reference until this function returns, in case the base class's close gives up the
    // last other one.
    Ref<ViewBase> keep(this);
    // With no rows left, a tick that still arrives loops over nothing instead of touching removed
    // panels.
    rows_.clear();
    if (list_) list_->removeAllItems();
    ViewBase::onClose();
}
