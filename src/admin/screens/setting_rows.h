#pragma once

// The words in which the settings pages are written.

#include "framework/screens/screens.h"

namespace kesta {

inline const QStringList noYes{"否", "是"};
/// For the few settings that are stored as '0' when they hold.
inline const QStringList yesNo{"是", "否"};

inline const QStringList serialOrTyped{"流水號", "自行輸入"};

inline Setting decimalPlaces(const char* caption, setting::Number which, int most = 4)
{
    return Setting::upTo(caption, which, most).note(QString("位(0..%1)").arg(most));
}

inline Label remark(const char* text)
{
    return QString(text);
}

} // namespace kesta
