#pragma once

#include <QString>

namespace kesta {

/// A caption as it is shown. Blanks that only space its characters out ("電    話") go, since the layout aligns labels,
/// and a marked access key ("存檔\<S") becomes "存檔(S)".
QString shownCaption(const QString& caption);

/// The letter after "\<", in capitals, or a null character.
QChar accessKey(const QString& caption);

} // namespace kesta
