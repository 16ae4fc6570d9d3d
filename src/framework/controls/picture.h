#pragma once

#include "framework/controls/element.h"

#include <QSize>

namespace kesta {

/// The picture whose path a column holds, over a box for that path and a button that chooses a file.
struct Picture {
    const TextColumn& column;
    QSize size{180, 200};
    bool keepsShape = true;
    bool withPath = true;
    Hook doubleClicked = {};

    Built build(Screen& screen) const;
};

/// Puts a file's path into the column in its stored form; refuses one that the column has no room for.
Verdict setPicturePath(Screen& screen, const TextColumn& column, const QString& path);

} // namespace kesta
