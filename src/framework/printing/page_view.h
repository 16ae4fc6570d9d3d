#pragma once

#include "platform/report/page.h"

#include <QAbstractScrollArea>

#include <functional>

namespace kesta {

/// Pages one under another. Only those in view are painted, so a long report opens and scrolls at once.
class PageView : public QAbstractScrollArea {
public:
    /// Zooms that follow the window. Any other is a percentage of the paper's true size.
    enum Fit { fitWidth = -1, fitPage = -2 };

    explicit PageView(QWidget* parent = nullptr);

    /// The pages stay the caller's.
    void setPages(Pages pages);
    int pageCount() const { return int(pages_.size()); }
    /// Counted from 1.
    int currentPage() const { return current_ + 1; }
    void showPage(int number);
    void setZoom(int zoom);
    /// The size shown as a percentage of the paper's, whatever the zoom.
    int shownPercent() const;
    /// Shows and marks the next text that holds these words, starting again at the top if need be.
    bool findNext(const QString& words);

    std::function<void()> onPageChanged;
    /// Ctrl and the wheel ask for a step in (1) or out (-1).
    std::function<void(int step)> onZoomStep;
    /// How many pages the last painting drew.
    int pagesPainted = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Hit {
        int page = 0;
        int text = -1;
    };

    void arrange();
    int pageAt(int y) const;
    QRect placeOf(int page) const;
    void setCurrent(int page);

    Pages pages_;
    int zoom_ = 100;
    double scale_ = 1; ///< Pixels to the millimetre.
    std::vector<int> tops_;
    int width_ = 0;
    int current_ = 0;
    Hit hit_;
};

} // namespace kesta
