#pragma once
// The rate-up announcement popups: "activity.activity168_popup" (layout "ui_activity_168_popup"),
// "activity.activity169_popup" (168's layout), "activity.activity170_popup",
// "activity.activity178_popup", "activity.activity187_popup" and the start-up chain's general
// "activity.activity_popup" ("ui_activity_popup", for 168, 169, 170, 178, 187, 301, 200 and 400).
// Each is opened with (activity id, isPopUP) and shows the activity's popup picture with a close
// and a go button. Only a popup of the chain (isPopUP true) posts: "msgOnNextPopUp" after a
// plain close, "msgOnClosePopUp" after go, before the go's screen opens. Go leads to the
// recruitment screen on the promoted page (its first page when the draw row is unknown) while
// feature 181 is open, with the first rate-up hero's voice; the general popup of 200 asks for
// the activity data first and then opens the festival hub.

#include <cstdint>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
}  // namespace engine

class DrawUpPopupPanel : public ViewBase {
public:
    void bindNodes() override;
    void onCreate(Args args) override;
    void onClose() override { close(Go::No); }
    void resetShow() {}

    enum class Go { No, Yes };
    void close(Go go);
    int64_t activityId() const { return activityId_; }
    bool inChain() const { return isPopUP_; }

protected:
    virtual bool general() const { return false; }

private:
    void go();

    int64_t activityId_ = -1;
    bool isPopUP_ = false;
    bool closed_ = false;
    engine::ImageView* imgBg_ = nullptr;
    engine::Button* btnClose_ = nullptr;
    engine::Button* btnGo_ = nullptr;
};

class Activity168PopupPanel final : public DrawUpPopupPanel {
public:
    static constexpr ResourceFile<Activity168PopupPanel> RESOURCE_FILENAME{"ui_activity_168_popup"};
};
class Activity169PopupPanel final : public DrawUpPopupPanel {
public:
    static constexpr ResourceFile<Activity169PopupPanel> RESOURCE_FILENAME{"ui_activity_168_popup"};
};
class Activity170PopupPanel final : public DrawUpPopupPanel {
public:
    static constexpr ResourceFile<Activity170PopupPanel> RESOURCE_FILENAME{"ui_activity_170_popup"};
};
class Activity178PopupPanel final : public DrawUpPopupPanel {
public:
    static constexpr ResourceFile<Activity178PopupPanel> RESOURCE_FILENAME{"ui_activity_178_popup"};
};
class Activity187PopupPanel final : public DrawUpPopupPanel {
public:
    static constexpr ResourceFile<Activity187PopupPanel> RESOURCE_FILENAME{"ui_activity_187_popup"};
};
class ActivityPopupPanel final : public DrawUpPopupPanel {
public:
    static constexpr ResourceFile<ActivityPopupPanel> RESOURCE_FILENAME{"ui_activity_popup"};
    static constexpr std::string_view kViewName = "activity.activity_popup";

protected:
    bool general() const override { return true; }
};
