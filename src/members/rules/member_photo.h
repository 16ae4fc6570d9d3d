#pragma once

#include "platform/db/database.h"

namespace kesta {

class Site;

/// Refuses while the site's photo folder does not exist.
Verdict checkPhotoFolder(const Site& site);

/// A photo that has been taken but is not the member's yet. It waits in a temporary file, because a new member has no
/// certain code to name it after until the save, and because Undo must leave the old photo alone.
class NewPhoto {
public:
    NewPhoto() = default;
    NewPhoto(const NewPhoto&) = delete;
    ~NewPhoto() { discard(); }

    /// Takes charge of the temporary file, and shows it in the member's `cphoto` for the time being.
    void take(const Site& site, Row& member, const QString& file);
    /// Call it in the member's save, once the rows are written. If the member still shows this photo, it goes into the
    /// photo folder and its path is stored. A refusal says why the member keeps the former path instead.
    Verdict store(Transaction& tx, const Site& site, Row& member) const;
    void discard();

private:
    QString file_, shownPath_, formerPath_;
};

} // namespace kesta
