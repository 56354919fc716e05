#pragma once
// CardFilterPanel ("city.card.card_filter"): the roster's filter popup. It holds the roster's
// own configuration table ({ZZ, Combo, ComboZZ}, card_roster::filterConfig) and writes every
// tick into it at once; OK or a tap beside the popup posts "card_reset_view_from_card_filter"
// with the table and closes, and the roster redraws when the popup has closed.
//
// Options are the keys of ZZ (qualifications) and Combo (combo types) whose picture exists; an
// option without a picture is not shown, not counted and never changed here. The select-all box
// shows ticked exactly when every shown option is; ticking it sets every shown option. A combo
// option is greyed and disabled while no selected qualification has a hero of its type, but
// only when both groups show more than one option; greying never changes a flag.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class CheckBox;
class ImageView;
class ListView;
class ScrollView;
class Widget;
}  // namespace engine

class CardFilterPanel final : public ViewBase {
public:
    static constexpr ResourceFile<CardFilterPanel> RESOURCE_FILENAME{"ui_card_filter"};
    // Five combo options to a row, 25 apart across and 10 down.
    static constexpr int kComboPerRow = 5;

    struct Option {
        Ref<engine::Widget> node;
        engine::CheckBox* box = nullptr;
        engine::ImageView* image = nullptr;
        std::string group;  // "ZZ" or "Combo"
        Value value;        // the key as the configuration holds it
        double number = 0;
        Value qualifications;  // of a combo type: qualification -> true
        bool enabled = true;
    };
    enum class Record { Counting, Tap };

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    // The counting pass; with a state, every shown option is set to it first.
    void resetBtnState(std::optional<bool> state = {});
    void pressOptHander(Option& option, Record record);
    void setGrayForCombo();
    // Posts the configuration and closes.
    void apply();

    const std::vector<Option>& options() const { return options_; }
    std::vector<Option>& options() { return options_; }
    engine::CheckBox* selectAll() const { return chkAll_; }
    int total() const { return total_; }
    int selected() const { return selected_; }

private:
    void addGroup(const std::string& group, std::string_view pictureFormat);

    engine::ListView* liQualification_ = nullptr;
    engine::ScrollView* scAttributes_ = nullptr;
    engine::CheckBox* chkAll_ = nullptr;
    engine::Widget* btnOk_ = nullptr;
    engine::Widget* template_ = nullptr;

    Value config_;
    std::vector<Option> options_;
    int total_ = 0;
    int selected_ = 0;
};
