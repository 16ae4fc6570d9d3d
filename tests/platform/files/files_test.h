/*
 * Gives tests of file readers a temporary folder to write into, matchers for the lines and errors
 * they yield, and a loop that damages a sound file and reads it again.
 */
#pragma once

#include "platform/core/paths.h"
#include "platform/files/sheet_reader.h"
#include "support/main/printers.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace kesta {

class FilesTest : public testing::Test {
protected:
    QString fileWith(const QString& name, const QByteArray& contents) const
    {
        writeFile(folder.filePath(name), contents);
        return folder.filePath(name);
    }

    // FieldsAre takes a line apart by position, so its type must have just two fields: the number,
    // then the cells.
    static auto isLine(int number, const QList<Value>& cells)
    {
        return testing::FieldsAre(number, testing::ElementsAreArray(cells));
    }
    static auto failsWith(const std::string& text) { return testing::ThrowsMessage<Error>(testing::HasSubstr(text)); }

    /// Damages the file in many ways, the same on every run. Each must be read or be refused by name.
    void expectToSurviveDamage(const QString& name, const QByteArray& sound, auto read) const
    {
        QRandomGenerator random(1);
        for (int round = 0; round < 300; ++round) {
            // Rounds 0, 5, 10 and so on cut the file short and flip nothing; the others keep its
            // length and overwrite one to four bytes. The sound contents must not be empty.
            QByteArray damaged = round % 5 == 0 ? sound.left(random.bounded(sound.size())) : sound;
            for (int flips = round % 5; flips > 0; --flips)
                damaged[random.bounded(damaged.size())] = char(random.generate());
            try {
                read(fileWith(name, damaged));
            } catch (const Error& failure) {
                EXPECT_TRUE(failure.message().contains(name)) << failure.what();
            }
        }
    }

    const QTemporaryDir folder;
};

} // namespace kesta
