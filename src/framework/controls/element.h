#pragma once

#include "platform/core/error.h"
#include "platform/db/row.h"

#include <functional>
#include <memory>

class QLabel;
class QWidget;

namespace kesta {

class Screen;

/// Something a declaration wants done or answered. The function may take `(Screen&)`, `(Screen&, Row&)` or
/// `(const Row&)`; the row is the current line in a grid or list, and the screen's record anywhere else.
template <class R>
class Callback {
public:
    Callback() = default;
    template <std::invocable<Screen&, Row&> F>
    Callback(F function) : call_(std::move(function))
    {
    }
    template <std::invocable<Screen&> F>
    Callback(F function) : call_([function](Screen& screen, Row&) -> R { return function(screen); })
    {
    }
    template <std::invocable<Row&> F>
    Callback(F function) : call_([function](Screen&, Row& row) -> R { return function(row); })
    {
    }
    /// A test whose answer is known when the screen is declared.
    template <std::same_as<bool> B>
    requires std::same_as<R, bool> Callback(B answer) : call_([answer](Screen&, Row&) { return answer; }) {}

    explicit operator bool() const { return bool(call_); }
    R operator()(Screen& screen, Row& row) const { return call_(screen, row); }

private:
    std::function<R(Screen&, Row&)> call_;
};

using Hook = Callback<void>;
using Predicate = Callback<bool>;
using Check = Callback<Verdict>;
using Compute = Callback<Value>;

/// The widgets of an element. A form lines the labels up in a column of their own.
struct Built {
    QLabel* label = nullptr;
    QWidget* body = nullptr;
    /// How many label-and-box pairs of a form it covers.
    int span = 1;
    /// The body holds a label of its own, as a part made later does, and is spaced as a labelled element.
    bool labelled = false;
};

/// A piece that makes its widgets in the parent it is given, where they stay. Given none, it makes them on their own.
template <class T>
concept BuiltInPlace = requires(const T& piece, Screen& screen, QWidget* parent)
{
    {
        piece.build(screen, parent)
        } -> std::same_as<Built>;
};

/// Any piece of a screen's form: a field, a button, a grid, or a container of more of them.
class Element {
public:
    Element() = default;
    template <class T>
    requires(!BuiltInPlace<T>) && requires(const T& piece, Screen& screen)
    {
        {
            piece.build(screen)
            } -> std::same_as<Built>;
    }
    Element(T piece)
        : build_(std::make_shared<const Build>(
              [piece = std::move(piece)](Screen& screen, QWidget*) { return piece.build(screen); }))
    {
    }
    template <BuiltInPlace T>
    Element(T piece)
        : build_(std::make_shared<const Build>(
              [piece = std::move(piece)](Screen& screen, QWidget* parent) { return piece.build(screen, parent); }))
    {
    }

    bool isEmpty() const { return !build_; }
    /// A piece that cannot make its widgets in `parent` makes them on their own; Screen::make puts them there.
    Built make(Screen& screen, QWidget* parent = nullptr) const { return (*build_)(screen, parent); }

private:
    using Build = std::function<Built(Screen&, QWidget*)>;
    /// A piece never changes once declared, so copies of an element share it: the pages that a screen makes later
    /// keep their elements without copying every field of them.
    std::shared_ptr<const Build> build_;
};

using Elements = std::vector<Element>;

} // namespace kesta
