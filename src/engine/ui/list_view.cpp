/*
 * Keeps items_, an ordered list of widgets, beside the scroll view's children, and places them in
 * a column or a row inside the inner container. Changes to the items, margin, padding, gravity or
 * size end in doLayout, which drops stale entries, sizes the inner container and then positions
 * the items. A widget that leaves the container by another route is noticed by prune the next time
 * the items are looked up or laid out. The parent link decides what is an item; items_ adds the
 * order.
 */
#include "engine/ui/list_view.h"

#include <algorithm>

namespace engine {

ListView::ListView() {
    setDirection(ScrollDirection::Vertical);
}

Ref<ListView> ListView::create() {
    return makeRef<ListView>();
}

Ref<Node> ListView::clone() const {
    auto copy = create();
    copy->copyListState(*this);
    copy->cloneChildrenFrom(*this);
    // The scroll position is set last, once the layout has sized the inner container around the
    // copied children.
    copy->doLayout();
    copy->setInnerContainerPosition(getInnerContainerPosition());
    return copy;
}

void ListView::copyListState(const ListView& s) {
    copyScrollState(s);
    // The model is cloned, not shared, so the two lists hold separate templates.
    if (s.model_) model_ = refCast<Widget>(s.model_->clone());
    listProps_ = s.listProps_;
}

void ListView::addChild(const Ref<Node>& child, int localZOrder) {
    ScrollView::addChild(child, localZOrder);
    // A child that is no widget stays a plain child, with no index and no place in the layout.
    if (auto w = refCast<Widget>(child)) items_.push_back(w);
    doLayout();
}

void ListView::setItemModel(const Ref<Widget>& model) {
    model_ = model;
}

void ListView::pushBackDefaultItem() {
    if (model_) pushBackCustomItem(refCast<Widget>(model_->clone()));
}

void ListView::insertDefaultItem(size_t index) {
    if (model_) insertCustomItem(refCast<Widget>(model_->clone()), index);
}

void ListView::pushBackCustomItem(const Ref<Widget>& item) {
    if (!item) return;
    // The base method is named on purpose: the override above would add the item to items_ as well
    // and list it twice.
    ScrollView::addChild(item, item->getLocalZOrder());
    items_.push_back(item);
    doLayout();
}

void ListView::insertCustomItem(const Ref<Widget>& item, size_t index) {
    if (!item) return;
    // Stale entries go first, so that index counts the items still in the container.
    prune();
    ScrollView::addChild(item, item->getLocalZOrder());
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    doLayout();
}

void ListView::removeItem(size_t index) {
    prune();
    if (index >= items_.size()) return;
    // This reference keeps the widget alive after the erase, since removeChild gets a bare
    // pointer.
    Ref<Widget> item = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    ScrollView::removeChild(item.get());
    doLayout();
}

void ListView::removeLastItem() {
    prune();
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    std::vector<Ref<Widget>> items = std::move(items_);
    items_.clear();
    for (const Ref<Widget>& item : items) {
        // A widget that has since moved to another parent is left where it is.
        if (item->getParent() == getInnerContainer()) ScrollView::removeChild(item.get());
    }
    doLayout();
}

// Const because the getters call it, which is why items_ is mutable. The order of the remaining
// items is kept, but indices behind a dropped one shift down, so an index should not be held
// across changes.
void ListView::prune() const {
    Node* inner = getInnerContainer();
    std::erase_if(items_, [&](const Ref<Widget>& w) { return w->getParent() != inner; });
}

Widget* ListView::getItem(size_t index) const {
    prune();
    return index < items_.size() ? items_[index].get() : nullptr;
}

std::vector<Widget*> ListView::getItems() const {
    prune();
    std::vector<Widget*> out;
    out.reserve(items_.size());
    for (const Ref<Widget>& w : items_)
        out.push_back(w.get());
    return out;
}

size_t ListView::getItemCount() const {
    prune();
    return items_.size();
}

int ListView::getIndex(const Widget* item) const {
    prune();
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == item) return static_cast<int>(i);
    }
    return -1;
}

void ListView::setItemsMargin(double margin) {
    listProps_.margin = margin;
    doLayout();
}

void ListView::setPadding(double left, double top, double right, double bottom) {
    listProps_.padLeft = left;
    listProps_.padTop = top;
    listProps_.padRight = right;
    listProps_.padBottom = bottom;
    doLayout();
}

void ListView::setGravity(ListViewGravity gravity) {
    listProps_.gravity = gravity;
    doLayout();
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    doLayout();
}

void ListView::doLayout() {
    // Sizing the container or moving items may lead back here, for example through refreshLayout;
    // the flag ends such a call at once.
    if (inLayout_) return;
    inLayout_ = true;
    prune();
    Size view = getContentSize();
    bool vertical = getDirection() != ScrollDirection::Horizontal;
    double extent = vertical ? listProps_.padTop + listProps_.padBottom
                             : listProps_.padLeft + listProps_.padRight;
    for (size_t i = 0; i < items_.size(); ++i) {
        Size s = items_[i]->getBoundingBox().size;
        // The margin counts from the second item on: heights 30 and 40, margin 5 and paddings of
        // 10 and 10 give 95.
        extent += (vertical ? s.height : s.width) + (i > 0 ? listProps_.margin : 0);
    }
    if (vertical)
        setInnerContainerSize(Size(view.width, extent));
    else
        setInnerContainerSize(Size(extent, view.height));
    // Read back instead of using extent, because the container is at least as large as the view:
    // in a view 100 high the 95 above becomes 100.
    Size inner = getInnerContainer()->getContentSize();

    double cursor = vertical ? inner.height - listProps_.padTop : listProps_.padLeft;
    for (const Ref<Widget>& item : items_) {
        Size s = item->getBoundingBox().size;
        Vec2 a = item->getAnchorPoint();
        // The bounding box of an unrotated item starts at position - anchor * size.
        double sx = s.width, sy = s.height;
        Vec2 p;
        if (vertical) {
            // In a column cursor is the item's top edge. Starting at 100 - 10 = 90, a 30 high item
            // with anchor 0.5 gets y = 90 - 30 + 15 = 75, and the next one starts at 90 - 35 = 55.
            p.y = cursor - sy + a.y * sy;
            switch (listProps_.gravity) {
                case ListViewGravity::Left:
                    p.x = listProps_.padLeft + a.x * sx;
                    break;
                case ListViewGravity::Right:
                    p.x = inner.width - listProps_.padRight - sx + a.x * sx;
                    break;
                default:
                    // Centring uses the full inner width, without the side paddings. Top and
                    // Bottom mean nothing in a column and end here too.
                    p.x = (inner.width - sx) / 2 + a.x * sx;
                    break;
            }
            cursor -= sy + listProps_.margin;
        } else {
            p.x = cursor + a.x * sx;
            switch (listProps_.gravity) {
                case ListViewGravity::Top:
                    p.y = inner.height - listProps_.padTop - sy + a.y * sy;
                    break;
                case ListViewGravity::Bottom:
                    p.y = listProps_.padBottom + a.y * sy;
                    break;
                default:
                    p.y = (inner.height - sy) / 2 + a.y * sy;
                    break;
            }
            cursor += sx + listProps_.margin;
        }
        item->setPosition(p);
    }
    inLayout_ = false;
}

}  // namespace engine
