/*
 * Compares the ten numbered strings of an earlier copy with the site's present settings and builds
 * one line of text from the differences. The lettered strings and the named values are not
 * compared. The copy must be taken before the change, as the other side is read live from the
 * site.
 */
#include "framework/library/settings_changes.h"

#include "framework/library/site.h"

namespace kesta {

namespace {

QString groupLabel(const Site& site, int group)
{
    if (group == 1)
        return "<參 >";
    const bool translated = group != 2 && group != 3;
    return QString(translated && site.english() ? "<Parameter%1>" : "<參%1>").arg(group);
}

/// A wide character is listed at its first position.
QString characterAt(const Settings& settings, int group, int position)
{
    // Two positions are read because a wide character cut to one reads as a blank. At its second
    // position the run starts with a blank, so the character is not listed twice. The group must
    // reach this position, or `front` has nothing to return.
    const QString pair = settings.stored({group, position, 2});
    return pair.left(pair.front().isHighSurrogate() ? 2 : 1);
}

} // namespace

QString chksysMark(const Site& site, const Settings& before)
{
    QString changes;
    for (const int group : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
        QString part;
        for (int position = 1; position <= Settings::groupLength; ++position) {
            const QString was = characterAt(before, group, position);
            const QString is = characterAt(site.settings(), group, position);
            if (was != is)
                part += QString::number(position).rightJustified(4) + u':' + was + u'/' + is + u',';
        }
        if (!part.isEmpty())
            changes += groupLabel(site, group) + part;
    }
    // With this setting on, an unchanged comparison returns the "no change" text and not an empty
    // one.
    if (site.settings()[setting::showSettingChanges]) {
        if (changes.isEmpty())
            changes = site.text("參數無異動", "Parameter no change");
        site.prompter().msgbox("S" + changes);
    }
    return changes;
}

} // namespace kesta
