#pragma once
// PageView: a horizontal list of pages, each the view's size, shown one at a time. A drag that
// ends snaps to a page: the next or previous one when the drag went at least kTurnDistance of
// the page width that way, else the nearest. scrollToPage moves over time and jumps when the
// time is 0; setCurrentPageIndex jumps. Every page scroll that ends fires Turning; the current
// index is the page in view.

#include <functional>
#include <vector>

#include "engine/ui/list_view.h"

namespace engine {

enum class PageViewEventType { Turning };

class PageView : public ListView {
public:
    using PageCallback = std::function<void(PageView&, PageViewEventType)>;

    static constexpr double kTurnDistance = 0.15;
    static constexpr double kPageScrollSeconds = 0.3;

    PageView();
    static Ref<PageView> create();
    const char* typeName() const override { return "PageView"; }
    Ref<Node> clone() const override;

    void addPage(const Ref<Widget>& page);
    void insertPage(const Ref<Widget>& page, size_t index);
    void removePage(Widget* page);
    void removePageAtIndex(size_t index);
    void removeAllPages();
    size_t getPageCount() const { return getItemCount(); }
    std::vector<Widget*> getPages() const { return getItems(); }

    // Out-of-range indices are clamped to the pages there are.
    void scrollToPage(size_t index, double seconds = kPageScrollSeconds);
    void setCurrentPageIndex(size_t index);
    // 0 when there are no pages.
    size_t getCurrentPageIndex() const;

    void addPageEventListener(PageCallback callback) { page_ = std::move(callback); }

protected:
    void onDragReleased() override;
    void onAutoScrollEnded() override;
    void onSizeChanged() override;

private:
    void sizePages();
    double pageOffset(size_t index) const;
    size_t clampIndex(size_t index) const;

    PageCallback page_;
};

}  // namespace engine
