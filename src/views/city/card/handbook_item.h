#pragma once
// HandBookItem ("city.card.handbookitem"): one hero's page (hero id, optional skin id): the name
// line with combo icons, position and role labels, the qualification, the description, the
// three ability ratings, the skills of the skin, the talents, the model, the fragments towards
// the next star step and the hero's weapon. Built once at creation; a hero without a `card` row
// closes the page at once. A skin id that is not the hero's shows the hero's own look.

#include <cstdint>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/city/card/handbook_data.h"

namespace engine {
class Widget;
}

class HandBookItem final : public ViewBase {
public:
    static constexpr ResourceFile<HandBookItem> RESOURCE_FILENAME{"ui_handbook_item"};
    static constexpr double kNameGapAfterCombo = 12;
    static constexpr double kRoleGap = 6;
    static constexpr double kTalentGap = 10;
    static constexpr double kAbilityGap = 13;
    static constexpr double kUlvShift = 90;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;

    int64_t heroId() const { return heroId_; }
    // The skin the page shows; 0 for the hero's own look.
    int64_t skinId() const { return skinId_; }
    const handbook_data::FragmentProgress& progress() const { return progress_; }
    const Value& skills() const { return skills_; }

private:
    void initUI();
    void nameLine(const Value& card, const Value& handbook);
    void abilities(const Value& handbook);
    void skillIcons();
    void talents();
    void model();
    void fragments(const Value& card);
    void weapon();

    engine::Node* nodeName_ = nullptr;
    engine::Widget* qualification_ = nullptr;
    engine::Widget* desc_ = nullptr;
    engine::Node* ability_ = nullptr;
    engine::Node* skill_ = nullptr;
    engine::Node* talent_ = nullptr;
    engine::Node* model_ = nullptr;
    engine::Widget* bar_ = nullptr;
    engine::Widget* progressLabel_ = nullptr;
    engine::Widget* btnAdd_ = nullptr;
    engine::Widget* weaponCaption_ = nullptr;
    engine::Widget* weaponPanel_ = nullptr;

    int64_t heroId_ = 0;
    int64_t skinId_ = 0;
    Value skills_;
    handbook_data::FragmentProgress progress_;
};
