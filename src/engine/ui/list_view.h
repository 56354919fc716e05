#pragma once
// ListView: a scroll view that lays its items out in one column (vertical, the default) or one
// row (horizontal), with a margin between items, padding inside the edges and a gravity across.
//
// Items are the widgets pushed or inserted, and any widget added as a child; an item removed
// by other means (removeFromParent) stops being one. The layout is redone at once after every
// change the list knows of, and before any scroll is read or changed; after changing an item's
// size in code, call requestDoLayout (or let the next scroll call do it). The first item sits
// at the top (or the left) after the top padding; the inner size is the items' extent plus the
// paddings, at least the view's size.

#include <vector>

#include "engine/ui/scroll_view.h"

namespace engine {

enum class ListViewGravity { Left, Right, CenterHorizontal, Top, Bottom, CenterVertical };

class ListView : public ScrollView {
public:
    ListView();
    static Ref<ListView> create();
    const char* typeName() const override { return "ListView"; }
    Ref<Node> clone() const override;

    using ScrollView::addChild;
    void addChild(const Ref<Node>& child, int localZOrder) override;

    // A template for the default items (cloned for each).
    void setItemModel(const Ref<Widget>& model);
    Widget* getItemModel() const { return model_.get(); }
    void pushBackDefaultItem();
    void insertDefaultItem(size_t index);

    void pushBackCustomItem(const Ref<Widget>& item);
    // An index past the end appends.
    void insertCustomItem(const Ref<Widget>& item, size_t index);
    // Out-of-range indices do nothing.
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();

    Widget* getItem(size_t index) const;
    std::vector<Widget*> getItems() const;
    size_t getItemCount() const;
    // -1 when the widget is not an item.
    int getIndex(const Widget* item) const;

    void setItemsMargin(double margin);
    double getItemsMargin() const { return listProps_.margin; }
    void setPadding(double left, double top, double right, double bottom);
    double getLeftPadding() const { return listProps_.padLeft; }
    double getTopPadding() const { return listProps_.padTop; }
    double getRightPadding() const { return listProps_.padRight; }
    double getBottomPadding() const { return listProps_.padBottom; }
    void setGravity(ListViewGravity gravity);
    ListViewGravity getGravity() const { return listProps_.gravity; }

    // Lays the items out now.
    void requestDoLayout() { doLayout(); }
    void forceDoLayout() { doLayout(); }

protected:
    void copyListState(const ListView& source);
    void refreshLayout() override { doLayout(); }
    void onSizeChanged() override;

private:
    void prune() const;
    void doLayout();

    mutable std::vector<Ref<Widget>> items_;
    Ref<Widget> model_;
    // What clone() copies of the list view, in one assignment.
    struct Props {
        double margin = 0;
        double padLeft = 0;
        double padTop = 0;
        double padRight = 0;
        double padBottom = 0;
        ListViewGravity gravity = ListViewGravity::CenterHorizontal;
    };
    Props listProps_;
    bool inLayout_ = false;
};

}  // namespace engine
