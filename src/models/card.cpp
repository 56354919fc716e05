#include "models/card.h"

#include "base/error_hook.h"
#include "utils/easy/fmt_server_data.h"

namespace {

CardAttrSource& sourceSlot() {
    static CardAttrSource source;
    return source;
}

// The CardKVData fields without a default: the only ones a new array can leave out.
constexpr std::string_view kFieldsWithoutDefault[] = {"cardId", "skin", "playState"};

}  // namespace

// attrs_ stays nil until the first calculation: getAttr() calculates before it reads it.
Card::Card() : ModelBase(1), kvData_(makeTable()), originData_(makeTable()) {}

void Card::setAttrSource(CardAttrSource source) {
    sourceSlot() = std::move(source);
}

const CardAttrSource& Card::attrSource() {
    return sourceSlot();
}

void Card::syncUpdate(const Value& cardOriginData, Ownership ownership) {
    settle();
    // A new hero keeps only its array until it is first read: the heroes of a large reply are
    // merged by the thousand and read later, one screen at a time.
    if (cardOriginData.isTable() && membersUntouched() && heldOnlyBy(kvData_, 1) &&
        kvData_.asTable().empty()) {
        originData_ = ownership == Ownership::Taken ? cardOriginData : cardOriginData.deepCopy();
        kvData_ = Value();
        deferMembers();
        dirty_ = true;
        handleAfterSync(cardOriginData, SyncKind::Update);
        return;
    }
    // The card never changes originData, and hands out copies of it only.
    Value origin, kv;
    if (!cardOriginData.isTable()) {
        origin = makeTable();
        kv = makeTable();
    } else {
        origin = ownership == Ownership::Taken ? cardOriginData : cardOriginData.deepCopy();
        kv = formatCardData(origin, ArrayTables::Shared);
    }
    // The old originData no longer shares anything with the fields it leaves.
    endTablesShare();
    // The old record, when the fields still share it, gives way first: nothing else holds it.
    if (membersShared()) {
        kvData_ = kv;
        endMembersShare();
    }
    // The array is the whole hero: a field without a default that the new array lacks (a skin
    // taken off) must not linger from the previous one, nor any field when there is no array.
    if (!cardOriginData.isTable()) clean();
    // A record of every field lacks none of them.
    if (kv.asTable().size() < kCardDataFields) {
        for (std::string_view f : kFieldsWithoutDefault) {
            if (kv.get(f).isNil()) set(Value(f), Value());
        }
    }
    // A new hero's fields are its record itself until either changes or is handed out.
    mergeUpdateSharing(kv);
    kvData_ = std::move(kv);
    originData_ = std::move(origin);
    // Fields that are held already could hand out the list fields without asking.
    if (membersHeldOutside()) {
        unshareTables();
    } else {
        markTablesShared();
    }
    dirty_ = true;
    handleAfterSync(cardOriginData, SyncKind::Update);
}

void Card::makeMembers() {
    // What syncUpdate does for a hero with untouched fields.
    Value kv = formatCardData(originData_, ArrayTables::Shared);
    mergeUpdateSharing(kv);
    kvData_ = std::move(kv);
    if (membersHeldOutside()) {
        unshareTables();
    } else {
        markTablesShared();
    }
}

void Card::calcAttrs() {
    const CardAttrSource& source = sourceSlot();
    if (!source.calcTotalKV) throw ClientError("Card: no attribute calculator installed");
    settle();
    Value ext = source.extData ? source.extData() : makeTable();
    if (tablesShared()) unshareTables();
    ownRecord();
    Value attrs = source.calcTotalKV(kvData_, ext);
    attrs_ = attrs.isTable() ? attrs : makeTable();
    dirty_ = false;
}

void Card::ownRecord() const {
    if (!membersShared()) return;
    kvData_ = kvData_.asTable().shallowCopy();
    endMembersShare();
}

void Card::unshareTables() const {
    originData_ = originData_.deepCopy();
    endTablesShare();
}

Value Card::getKVAttr(std::string_view field) const {
    settle();
    Value v = kvData_.get(field);
    if (tablesShared() && v.isTable()) unshareTables();
    return v;
}

Value Card::getAttr() {
    if (dirty_) calcAttrs();
    return attrs_;
}

Value Card::getAttr(std::string_view name) {
    if (dirty_) calcAttrs();
    Value v = attrs_.get(name);
    return v.isNil() ? Value(int64_t{0}) : v;
}
