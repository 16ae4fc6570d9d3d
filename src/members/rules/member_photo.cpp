#include "members/rules/member_photo.h"

#include "framework/library/site.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "schema/kd/members.h"

#include <QDir>
#include <QFileInfo>

namespace kesta {

namespace {

QString photoFolder(const Site& site)
{
    return site.folder().resolve(site.settings()[setting::photoFolder]);
}

/// What a file name cannot hold is escaped, so that no code leads out of the folder and no two codes share a file.
QString photoName(const Site& site, const QString& code)
{
    QString name;
    for (const QChar letter : trimRight(code)) {
        const bool unsafe = letter < u' ' || QStringView(uR"(/\:*?"<>|%)").contains(letter);
        name += unsafe ? QString::asprintf("%%%02X", letter.unicode()) : letter;
    }
    if (site.settings()[setting::photoNameHasDate])
        name += u'_' + site.today().toDigits();
    return name + ".JPG";
}

Outcome<QString> placePhoto(const Site& site, const QString& code, const QString& file)
{
    const QString path = QDir(photoFolder(site)).filePath(photoName(site, code));
    const QString stored = site.folder().stored(path);
    if (big5Width(stored) > ctm.cphoto.width())
        return Refusal{
            QString("W照片未存檔:路徑超過 %1 個字元,請改用較短的照片目錄\n%2").arg(ctm.cphoto.width()).arg(stored)};
    // A link there would have the photo written over whatever it leads to, another member's photo or a file outside
    // the folder: it is left as it is.
    if (QFileInfo(path).isSymLink())
        return Refusal{QString("W照片未存檔:%1 是連結,未寫入,請系統管理員檢查").arg(QDir::toNativeSeparators(path))};
    try {
        writeFile(path, readFile(file));
    } catch (const Error& error) {
        return Refusal{"W照片未存檔:" + error.message()};
    }
    return stored;
}

} // namespace

Verdict checkPhotoFolder(const Site& site)
{
    const QString folder = site.settings()[setting::photoFolder];
    if (folder.isEmpty() || !QFileInfo(photoFolder(site)).isDir())
        return Refusal{"S 請先建立「" + folder + "」目錄"};
    return {};
}

void NewPhoto::take(const Site& site, Row& member, const QString& file)
{
    if (file_.isEmpty() || member[ctm.cphoto] != shownPath_)
        formerPath_ = member[ctm.cphoto];
    discard();
    file_ = file;
    member[ctm.cphoto] = shownPath_ = site.folder().stored(file);
}

Verdict NewPhoto::store(Transaction& tx, const Site& site, Row& member) const
{
    if (file_.isEmpty() || Value(member[ctm.cphoto]) != ctm.cphoto.stored(shownPath_))
        return {};
    const auto path = placePhoto(site, member[ctm.ctmno], file_);
    member[ctm.cphoto] = path.refused() ? formerPath_ : *path;
    tx.save(member);
    return path.refused() ? path.refusal() : Verdict();
}

void NewPhoto::discard()
{
    if (!file_.isEmpty())
        QFile::remove(std::exchange(file_, {}));
}

} // namespace kesta
