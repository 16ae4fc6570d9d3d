#include "framework/controls/caption.h"

namespace kesta {

namespace {
constexpr QStringView accessMark = u"\\<";
}

QString shownCaption(const QString& caption)
{
    // Most captions are a word or two of ideographs with nothing to take out, and are looked at often.
    if (std::none_of(caption.begin(), caption.end(), [](QChar c) { return c.isSpace() || c == u'\\'; }))
        return caption;
    if (const QChar key = accessKey(caption); !key.isNull())
        return shownCaption(QString(caption).remove(caption.indexOf(accessMark), 3)) + '(' + key + ')';
    const QStringList words = caption.simplified().split(' ');
    const auto isOneIdeograph = [](const QString& word) { return word.size() == 1 && word[0].unicode() > 0x2000; };
    const bool spacedOut = words.size() > 1 && std::all_of(words.begin(), words.end() - 1, isOneIdeograph);
    return words.join(spacedOut ? "" : " ");
}

QChar accessKey(const QString& caption)
{
    const qsizetype at = caption.indexOf(accessMark);
    return at >= 0 && at + 2 < caption.size() ? caption[at + 2].toUpper() : QChar();
}

} // namespace kesta
