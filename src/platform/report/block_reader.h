#pragma once

#include "platform/report/layout.h"
#include "platform/report/layout_node.h"

namespace kesta {

LayoutBlock readBlock(const LayoutNode& node);
/// Takes `columns` and what goes with it.
layout::Table readTable(LayoutSettings& settings);
/// Takes `size`, `font`, `bold` and `align`.
TextLook readLook(LayoutSettings& settings);
/// Lets the words that follow a value in a list, such as `amount`, format it. False if the word is no format.
bool readFormat(const LayoutNode& word, TextTemplate& value);

} // namespace kesta
