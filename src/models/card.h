#pragma once
// Card: one hero of the player. Every update carries the server's whole 14-slot array; the card
// keeps its CardKVData (kvData), the array (originData) and the hero's attribute totals, which
// are computed lazily: an update or a mark only sets the dirty flag, and the next read of an
// attribute recalculates once.

#include <functional>
#include <string_view>

#include "models/model_base.h"

// Where hero attributes come from: the player's current bonus data (ExtKVData) and the
// attribute calculator. The data model and the calculator install them at start-up.
struct CardAttrSource {
    // An empty bonus record is used while this is not set.
    std::function<Value()> extData;
    // attribute name -> total value of a hero record with a bonus record; writes the hero's
    // weaponInfo and treasureSuitSkillId into the record (both cleared first), nothing else.
    std::function<Value(const Value& kvData, const Value& extData)> calcTotalKV;
};

class Card final : public ModelBase {
public:
    Card();

    static void setAttrSource(CardAttrSource source);
    static const CardAttrSource& attrSource();

    // Formats the array, makes the card's fields those of the new record (fields the array no
    // longer names go), keeps both and marks the card dirty.
    using ModelBase::syncUpdate;
    // With Ownership::Taken, the card keeps the array itself as originData instead of a copy.
    void syncUpdate(const Value& cardOriginData, Ownership ownership) override;

    // Recalculates the attributes with the current bonus data and clears the mark. Without an
    // attribute calculator this is a programming error and throws.
    void calcAttrs();
    // The whole attribute map, recalculated first when dirty.
    Value getAttr();
    // One attribute's total; 0 when the calculator gave none.
    Value getAttr(std::string_view name);

    // Deep copies, so callers may change them (the copy of originData goes back to modelSync).
    Value getBattleData() const {
        settle();
        return kvData_.deepCopy();
    }
    Value getOriginData() const { return originData_.deepCopy(); }
    // One field of kvData ("skin" ...).
    Value getKVAttr(std::string_view field) const;

    const Value& kvData() const {
        settle();
        if (tablesShared()) unshareTables();
        ownRecord();
        return kvData_;
    }
    bool isDirty() const { return dirty_; }
    void setDirty() { dirty_ = true; }

private:
    // Copies kvData while the fields share it (base/model_base.h), before it is written or handed
    // out.
    void ownRecord() const;
    // The record's list fields are originData's tables until one could be written or handed out
    // (kvData(), getKVAttr(), get(), data(), the calculator): originData is copied then.
    void unshareTables() const override;
    // The record and the fields of a new hero, made from originData at their first use.
    void makeMembers() override;

    mutable Value kvData_;
    mutable Value originData_;
    Value attrs_;
    bool dirty_ = true;
};
