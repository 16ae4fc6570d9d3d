#pragma once

// The containers of a form. They nest, so that a declaration has the shape of its window.

#include "framework/controls/element.h"

#include <optional>

namespace kesta {

/// Ends a row of a Form.
inline const Element br;

/// Labels and boxes in aligned columns, row after row.
struct Form {
    Form(std::initializer_list<Element> elements) : elements(elements) {}
    explicit Form(Elements elements) : elements(std::move(elements)) {}
    /// For a dense page: the form takes the width there is, and its boxes grow to the edges of equal columns.
    Form& justified();
    Built build(Screen& screen, QWidget* parent = nullptr) const;

    Elements elements;
    bool isJustified = false;
};

/// One below the other. Grids, pages and memo boxes share the spare height.
struct Vertical {
    Vertical(std::initializer_list<Element> elements) : elements(elements) {}
    explicit Vertical(Elements elements) : elements(std::move(elements)) {}
    Built build(Screen& screen, QWidget* parent = nullptr) const;

    Elements elements;
};

/// Side by side. In a Form it is one cell, under the label of its first element.
struct Horizontal {
    Horizontal(std::initializer_list<Element> elements) : elements(elements) {}
    explicit Horizontal(Elements elements) : elements(std::move(elements)) {}
    Built build(Screen& screen, QWidget* parent = nullptr) const;

    Elements elements;
};

/// Takes up the spare room of a Horizontal, pushing what follows to the right.
struct Stretch {
    Built build(Screen& screen, QWidget* parent = nullptr) const;
};

/// A block under a heading.
struct Group {
    QString title;
    Element content;

    Built build(Screen& screen, QWidget* parent = nullptr) const;
};

struct Tab {
    QString title;
    Element content;
    Predicate visible;
    /// Runs each time the page is turned to.
    Hook shown;
    /// Reads what the page lists of the record on show: when the page comes into sight after another record was shown,
    /// and at each record shown while it is in sight. Out of sight, it reads nothing.
    Hook read;
};

/// Tabbed pages. Ctrl+Tab and Ctrl+PgUp/PgDn turn them.
struct Tabs {
    Tabs(std::initializer_list<Tab> pages) : pages(pages) {}
    explicit Tabs(std::vector<Tab> pages) : pages(std::move(pages)) {}
    /// Lists the titles down the left side, where there are too many for one row.
    Tabs& listed();
    Built build(Screen& screen, QWidget* parent = nullptr) const;

    std::vector<Tab> pages;
    bool atSide = false;
};

/// Shows its content only while the test holds.
struct When {
    Predicate test;
    Element content;
    bool later = false;

    /// On a screen that defers its pages, the content is made only when the test first holds, or when a control of the
    /// screen is sought by name, a key or a site program: a panel that most openings never show. It then stands as one
    /// block with its label beside it, as in a row or a column of blocks.
    When& madeWhenShown()
    {
        later = true;
        return *this;
    }
    Built build(Screen& screen, QWidget* parent = nullptr) const;
};

/// Lets any element cover several label-and-box pairs of its Form.
struct Span {
    int pairs;
    Element content;

    Built build(Screen& screen, QWidget* parent = nullptr) const;
};

/// A remark, a heading or a changing line of text.
struct Label {
    enum class Tone { Quiet, Heading, Warning };

    Label(QString text, Tone tone = Tone::Quiet) : text(std::move(text)), tone(tone) {}
    Label(Compute compute, Tone tone = Tone::Quiet) : compute(std::move(compute)), tone(tone) {}
    Built build(Screen& screen, QWidget* parent = nullptr) const;

    QString text;
    Compute compute;
    Tone tone;
};

/// A widget of the screen's own. It keeps itself up to date through Screen::onRefresh.
struct Custom {
    std::function<QWidget*(Screen&)> make;

    Built build(Screen& screen) const { return {.body = make(screen)}; }
};

// For those who write elements.
QLabel* makeLabel(const QString& caption, const QString& name, QWidget* parent = nullptr);
/// Null entries are passed over.
QWidget* sideBySide(const std::vector<QWidget*>& widgets, QWidget* parent = nullptr);
/// The element's label and body as one widget, made in `parent` where it puts the two side by side.
QWidget* whole(const Built& built, QWidget* parent = nullptr);
/// Shows the element only while the test holds. Given the first of the controls that it holds, a part of the form
/// that the controls after stand in, they are left as they are while it is hidden, and shown anew as it comes back.
void showWhen(Screen& screen, const Predicate& test, const Built& built,
              std::optional<std::size_t> firstControl = std::nullopt);

} // namespace kesta
